"""What the package raises."""


class Fehler(Exception):
    """The checker cannot be opened or was used wrongly; the text names the cause."""


class Eingabefehler(Fehler, ValueError):
    """A case document that cannot be used. text is the command's whole line ("-:3:2: ..."),
    art the kind ("json", "inhalt", "grenze", "zuGross", "nichtRegistriert", ...), grund what is
    wrong without source and position, mitglied the member concerned, zeile and spalte the
    position (None where unknown), datei the name the checker gives documents."""

    def __init__(self, text, art=None, grund=None, mitglied=None, zeile=None, spalte=None, datei=None):
        super().__init__(text)
        self.text = text
        self.art = art
        self.grund = grund
        self.mitglied = mitglied
        self.zeile = zeile
        self.spalte = spalte
        self.datei = datei

    @classmethod
    def aus_objekt(cls, objekt):
        f = objekt["fehler"]
        return cls(f["text"], f.get("art"), f.get("grund"), f.get("mitglied"), f.get("zeile"), f.get("spalte"),
                   objekt.get("datei"))

"""What the package raises."""


class Fehler(Exception):
    """The checker cannot be opened, the C library cannot be found, or a checker was used wrongly;
    the text names the cause."""


class Eingabefehler(Fehler, ValueError):
    """A case document that cannot be used, with the members of the error object every door gives
    (docs/pluvik.md, "Input errors"): text (also fehler) the whole line ("-:3:2: ..."), its remedy
    in this package's terms; art the kind ("json", "inhalt", "grenze", "zuGross",
    "nichtRegistriert", ...); datei the name the checker gives documents; zeile and spalte the
    position; mitglied the member concerned; grund what is wrong without source, position and
    remedy; abhilfe the remedy (None where unknown or none). From check_many also index, the case's
    place in the list, and id, the case's "id" when it has one."""

    def __init__(self, text, art=None, grund=None, mitglied=None, zeile=None, spalte=None, datei=None,
                 abhilfe=None, index=None, id=None):
        super().__init__(text)
        self.text = text
        self.art = art
        self.grund = grund
        self.mitglied = mitglied
        self.zeile = zeile
        self.spalte = spalte
        self.datei = datei
        self.abhilfe = abhilfe
        self.index = index
        self.id = id

    @property
    def fehler(self):
        return self.text

    def objekt(self):
        """The error object as the C interface gave it (a dict)."""
        return {"fehler": self.text, "art": self.art, "datei": self.datei, "zeile": self.zeile,
                "spalte": self.spalte, "mitglied": self.mitglied, "grund": self.grund, "abhilfe": self.abhilfe}

    @classmethod
    def aus_objekt(cls, objekt, index=None, id=None):
        return cls(objekt["fehler"], objekt.get("art"), objekt.get("grund"), objekt.get("mitglied"),
                   objekt.get("zeile"), objekt.get("spalte"), objekt.get("datei"), objekt.get("abhilfe"), index, id)

#pragma once

#include <string>

namespace quor::data {

// The case type: an integer code, or -99 for a type known by name only.
class Unterfallart {
public:
    static constexpr int ohneCode = -99;

    explicit Unterfallart(int code);
    explicit Unterfallart(const std::string& name);

    int getCode() const { return code_; }
    const std::string& getName() const { return name_; }

    // Codes compare as numbers; as soon as one side has no code, the lower-case names decide.
    int vergleiche(const Unterfallart& andere) const;
    bool operator<(const Unterfallart& andere) const { return vergleiche(andere) < 0; }
    bool operator==(const Unterfallart& andere) const { return vergleiche(andere) == 0; }

private:
    int code_;
    std::string name_;
};

// The predefined case types of the framework.
namespace unterfallarten {
Unterfallart est10();
Unterfallart gewst20();
}  // namespace unterfallarten

}  // namespace quor::data

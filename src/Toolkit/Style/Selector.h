#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Toolkit {

class Element;

/// The pseudo-classes, as bits.
namespace States {
inline constexpr unsigned Hover = 1;
inline constexpr unsigned Active = 2;
inline constexpr unsigned Focus = 4;
inline constexpr unsigned Disabled = 8;
inline constexpr unsigned Enabled = 16;
/// Focused from the keyboard, so that the focus must be seen.
inline constexpr unsigned FocusVisible = 32;
} // namespace States

/// One selector: compounds joined by descendant and child combinators.
class Selector {
public:
    struct Compound {
        std::string Type;
        std::string Name;
        std::vector<std::string> Classes;
        unsigned RequiredStates = 0;
        bool IsRoot = false;
        /// The compound before this one must match the parent, not just any ancestor.
        bool IsChild = false;
    };

    /// Throws `MarkupError`.
    explicit Selector(std::string_view text);

    /// `root` is the element that `:root` means.
    bool Matches(const Element& element, const Element* root) const;

    int Specificity() const { return _specificity; }
    /// The compound that the styled element itself must match.
    const Compound& Subject() const { return _compounds.back(); }

private:
    void AddCompound(std::string_view text, bool isChild);
    bool MatchesFrom(std::size_t index, const Element& element, const Element* root) const;

    std::vector<Compound> _compounds;
    int _specificity = 0;
};

/// Selectors separated by commas, of which any may match.
class SelectorList {
public:
    /// Throws `MarkupError`.
    explicit SelectorList(std::string_view text);

    bool Matches(const Element& element, const Element* root) const;

private:
    std::vector<Selector> _selectors;
};

} // namespace ViviruZI::Toolkit

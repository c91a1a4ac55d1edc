#pragma once
// The localized indexed collation: the section titles of an A-Z index and the section a text falls
// in. For English (the one collation the application uses) the titles are the letters A to Z and
// "#", the index titles are the same, and the section of an index title is its position. A text
// belongs to the section of its first letter, accents and case set aside; a text that starts with
// anything else (a digit, a sign, nothing) belongs to "#". Immutable; any thread.

#include <string>
#include <vector>

namespace platform::ui {

class IndexedCollation {
public:
    static const IndexedCollation& current();

    const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
    const std::vector<std::string>& sectionIndexTitles() const { return sectionTitles_; }
    // The section for an index title's position (clamped to the sections).
    long sectionForSectionIndexTitleAtIndex(long index) const;
    // The section a text sorts into.
    long sectionForString(const std::string& text) const;

private:
    IndexedCollation();
    std::vector<std::string> sectionTitles_;
};

}  // namespace platform::ui

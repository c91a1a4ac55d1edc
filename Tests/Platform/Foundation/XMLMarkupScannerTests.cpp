// The markup walk both XML readers stand on: tags and their names, pieces that nest nothing
// (with '>' inside quotes, brackets and comments), and a piece the text ends inside.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Foundation/XMLMarkupScanner.hpp"

namespace platform {
namespace {

// "S:name", "E:name", "/:name" or "-" for each piece, then "..." when the text ended inside one.
std::string walk(std::string_view text) {
    XMLMarkupScanner scanner(text);
    std::string out;
    while (auto markup = scanner.next()) {
        if (!out.empty()) out += ' ';
        switch (markup->kind) {
            case XMLMarkup::Kind::StartTag: out += "S:" + std::string(markup->name); break;
            case XMLMarkup::Kind::EmptyElementTag: out += "E:" + std::string(markup->name); break;
            case XMLMarkup::Kind::EndTag: out += "/:" + std::string(markup->name); break;
            case XMLMarkup::Kind::Other: out += "-"; break;
        }
        EXPECT_EQ(text[markup->start], '<');
        EXPECT_EQ(text[markup->last], '>');
    }
    if (scanner.isTruncated()) out += out.empty() ? "..." : " ...";
    return out;
}

TEST(XMLMarkupScannerTests, WalksTagsAndSkipsWhatNestsNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {"<?xml version=\"1.0\"?><plist><dict/></plist>", "- S:plist E:dict /:plist"},
        {"<a x='1>2' y=\"<b>\">text</a >", "S:a /:a"},
        {"<a><!-- <b> --><![CDATA[<c>]]></a>", "S:a - - /:a"},
        {"<!DOCTYPE p [<!ELEMENT p (#PCDATA)>]><p/>", "- E:p"},
        {"<a\n  b='c'\n/>", "E:a"},
        {"no markup at all", ""},
        {"<a><b", "S:a ..."},
        {"<a><!-- open", "S:a ..."},
        {"<!-->", "..."},
        {"<a x='>", "..."},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(walk(text), expected) << text;
}

}  // namespace
}  // namespace platform

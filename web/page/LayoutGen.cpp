// Writes the main window's control table, the menu's captions and the contact
// texts as a script that the page is built from, so that the page and the
// desktop share one table: layout_gen CONTACT_H > layout.js
// The contact header holds Qt glue, so its two texts are read from its source.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "calc/Commission.h"
#include "ui/main/Layout.h"
#include "ui/roster/FixedTexts.h"
#include "ui/roster/KeyRoster.h"
#include "ui/roster/MenuRoster.h"
#include "ui/roster/ModeRoster.h"

namespace {

using namespace velmora::ui;

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 kept.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Color(Rgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
    return Quoted(text);
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Bevel:
            return "bevel";
        case Kind::Label:
            return "label";
        case Kind::ArrowLabel:
            return "arrow";
        case Kind::Image:
            return "image";
        case Kind::GlyphButton:
            return "glyph";
        case Kind::Panel:
            return "panel";
        case Kind::Edit:
            return "edit";
        case Kind::Button:
            return "button";
    }
    return "";
}

const char* ShapeName(BevelShape shape) {
    switch (shape) {
        case BevelShape::TopLine:
            return "top";
        case BevelShape::BottomLine:
            return "bottom";
        case BevelShape::LeftLine:
            return "left";
        case BevelShape::RightLine:
            return "right";
        case BevelShape::Frame:
            return "frame";
    }
    return "";
}

const char* CutName(BevelCut cut) {
    switch (cut) {
        case BevelCut::None:
            return "none";
        case BevelCut::Raised:
            return "raised";
        case BevelCut::Lowered:
            return "lowered";
    }
    return "";
}

const char* GlyphName(Glyph glyph) {
    switch (glyph) {
        case Glyph::None:
            return "";
        case Glyph::Pin:
            return "pin";
        case Glyph::Bar:
            return "bar";
        case Glyph::Cross:
            return "cross";
        case Glyph::UpArrow:
            return "up";
        case Glyph::DownArrow:
            return "down";
    }
    return "";
}

std::string HandlerText(velmora::ui::Handler handler) {
    return Quoted(handlerName(handler));
}

const char* EntryName(MenuEntry entry) {
    switch (entry) {
        case MenuEntry::CopyResult:
            return "copy";
        case MenuEntry::Heading:
            return "heading";
        case MenuEntry::Separator:
            return "separator";
        case MenuEntry::TariffOptions:
            return "options";
        case MenuEntry::OwnTariffs:
            return "own";
        case MenuEntry::Item:
            return "item";
    }
    return "";
}

const char* PlusName(PlusRole plus) {
    switch (plus) {
        case PlusRole::Home:
            return "home";
        case PlusRole::Next:
            return "next";
        case PlusRole::None:
            return "";
    }
    return "";
}

std::string Item(std::string_view name, std::string_view caption) {
    return "{\"name\":" + Quoted(name) + ",\"caption\":" + Quoted(caption) + "}";
}

// The menu roster's rows, with the key each item's handler has, the four
// options and the own tariffs' items.
std::string Menu() {
    std::ostringstream out;
    out << "{\"options\":[";
    const char* comma = "";
    for (const auto& option : velmora::kCommissionOptions) {
        out << comma << Item(option.name, option.caption);
        comma = ",";
    }
    out << "],\"rows\":[";
    comma = "";
    for (const MenuRow& row : kMenuRoster) {
        out << comma << "{\"entry\":\"" << EntryName(row.entry)
            << "\",\"name\":" << Quoted(row.name) << ",\"caption\":" << Quoted(row.caption)
            << ",\"click\":" << HandlerText(row.click)
            << ",\"keys\":" << Quoted(shortcutText(keyRow(row.click)))
            << ",\"marksInForce\":" << (row.marksInForce ? "true" : "false") << "}";
        comma = ",";
    }
    out << "],\"copySeparator\":" << Quoted(kCopySeparatorName)
        << ",\"ownAdd\":" << Item(kOwnTariffAdd.name, kOwnTariffAdd.caption)
        << ",\"ownEdit\":" << Item(kOwnTariffEdit.name, kOwnTariffEdit.caption)
        << ",\"ownRemove\":" << Item(kOwnTariffRemove.name, kOwnTariffRemove.caption) << "}";
    return out.str();
}

// The key roster as the page tells keys: a letter with Ctrl by its physical
// key, so that a Russian layout works as a Latin one; a function key by its name.
std::string Keys() {
    std::ostringstream out;
    out << "[";
    const char* comma = "";
    for (const KeyRow& row : kKeyRoster) {
        const bool ctrl = row.letter.latin != 0;
        out << comma << "{\"handler\":" << HandlerText(row.handler)
            << ",\"ctrl\":" << (ctrl ? "true" : "false")
            << ",\"code\":" << Quoted(ctrl ? std::string("Key") + row.letter.latin : "")
            << ",\"key\":" << Quoted(ctrl ? "" : shortcutText(&row)) << "}";
        comma = ",";
    }
    out << "]";
    return out.str();
}

std::string Modes() {
    std::ostringstream out;
    out << "[";
    const char* comma = "";
    for (const ModeRow& row : kModeRoster) {
        out << comma << "{\"panel\":" << Quoted(row.panel)
            << ",\"switchCaption\":" << Quoted(row.switchCaption)
            << ",\"show\":" << HandlerText(row.show) << ",\"plus\":\"" << PlusName(row.plus)
            << "\",\"focus\":" << Quoted(row.focus) << "}";
        comma = ",";
    }
    out << "]";
    return out.str();
}

std::string Font(const FontSpec& font) {
    const FontSpec& shown = font.face ? font : kWindowFont;
    std::ostringstream out;
    out << "{\"face\":" << Quoted(shown.face) << ",\"size\":" << shown.pixelSize
        << ",\"bold\":" << (shown.bold ? "true" : "false") << ",\"color\":" << Color(shown.color)
        << "}";
    return out.str();
}

// The text of `inline constexpr char NAME[] = "...";` in a header, unescaped.
std::string StringConstant(const std::string& source, std::string_view name) {
    const std::string key = std::string(name) + "[] = \"";
    const auto start = source.find(key);
    if (start == std::string::npos) return {};
    std::string value;
    for (auto i = start + key.size(); i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        value += source[i];
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: layout_gen CONTACT_H\n";
        return 2;
    }
    std::ifstream contactFile(argv[1]);
    std::stringstream contact;
    contact << contactFile.rdbuf();
    const std::string address = StringConstant(contact.str(), "kContactAddress");
    const std::string displayName = StringConstant(contact.str(), "kContactDisplayName");
    if (!contactFile || address.empty() || displayName.empty()) {
        std::cerr << "layout_gen: no contact texts in " << argv[1] << "\n";
        return 1;
    }

    std::cout << "// Generated from the window's control table; do not edit.\n"
              << "\"use strict\";\nconst kLayout = {\n"
              << "\"window\":" << Quoted(kMainWindowName) << ",\n"
              << "\"size\":[" << kWindowSize.width << "," << kWindowSize.height << "],\n"
              << "\"font\":" << Font(kWindowFont) << ",\n"
              << "\"colors\":{\"face\":" << Color(kBtnFace) << ",\"shadow\":" << Color(kBtnShadow)
              << ",\"highlight\":" << Color(kBtnHighlight) << ",\"red\":" << Color(kRed)
              << ",\"green\":" << Color(kGreen) << ",\"text\":" << Color(kWindowText) << "},\n"
              << "\"menu\":" << Menu() << ",\n"
              << "\"keys\":" << Keys() << ",\n"
              << "\"copyKey\":" << Quoted(std::string("Key") + kCopyKey.latin) << ",\n"
              << "\"modes\":" << Modes() << ",\n"
              << "\"fixed\":{\"ownTariffLimit\":" << kOwnTariffLimit
              << ",\"oneLotCaption\":" << Quoted(kOneLotCaption) << ",\"aboutSize\":["
              << kAboutSize.width << "," << kAboutSize.height << "]},\n"
              << "\"contact\":{\"address\":" << Quoted(address)
              << ",\"displayName\":" << Quoted(displayName) << "},\n"
              << "\"controls\":[\n";
    bool first = true;
    for (const ControlSpec& c : mainWindowLayout()) {
        std::cout << (first ? "" : ",\n") << "{\"name\":" << Quoted(c.name)
                  << ",\"parent\":" << Quoted(c.parent) << ",\"kind\":\"" << KindName(c.kind)
                  << "\",\"rect\":[" << c.rect.x << "," << c.rect.y << "," << c.rect.width << ","
                  << c.rect.height << "],\"caption\":" << Quoted(c.caption)
                  << ",\"font\":" << Font(c.font) << ",\"shape\":\"" << ShapeName(c.shape)
                  << "\",\"outer\":\"" << CutName(c.outer) << "\",\"inner\":\"" << CutName(c.inner)
                  << "\",\"glyph\":\"" << GlyphName(c.glyph)
                  << "\",\"visible\":" << (c.visible ? "true" : "false")
                  << ",\"tabOrder\":" << c.tabOrder << ",\"click\":" << HandlerText(c.click)
                  << ",\"accessibleName\":" << Quoted(c.accessibleName ? c.accessibleName : "")
                  << ",\"accessibleDescription\":"
                  << Quoted(c.accessibleDescription ? c.accessibleDescription : "")
                  << ",\"field\":" << (c.field ? "true" : "false")
                  << ",\"enter\":" << HandlerText(c.enter)
                  << ",\"result\":" << (c.result ? "true" : "false")
                  << ",\"mode\":" << Quoted(modeOf(c)) << "}";
        first = false;
    }
    std::cout << "\n]};\n";
    return std::cout ? 0 : 1;
}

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

const char* HandlerName(Handler handler) {
    switch (handler) {
        case Handler::None:
            return "";
        case Handler::ontop_buttonClick:
            return "ontop_buttonClick";
        case Handler::close_buttonClick:
            return "close_buttonClick";
        case Handler::minimize_buttonClick:
            return "minimize_buttonClick";
        case Handler::switch_buttonClick:
            return "switch_buttonClick";
        case Handler::calc_buttonClick:
            return "calc_buttonClick";
        case Handler::longClick:
            return "longClick";
        case Handler::shortClick:
            return "shortClick";
        case Handler::calc2_buttonClick:
            return "calc2_buttonClick";
        case Handler::calc3_buttonClick:
            return "calc3_buttonClick";
        case Handler::levels3_buttonClick:
            return "levels3_buttonClick";
    }
    return "";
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
              << "\"menu\":{\"heading\":" << Quoted(velmora::kExchangeHeading) << ",\"options\":[";
    bool first = true;
    for (const auto& option : velmora::kCommissionOptions) {
        std::cout << (first ? "" : ",") << "{\"name\":" << Quoted(option.name)
                  << ",\"caption\":" << Quoted(option.caption) << "}";
        first = false;
    }
    std::cout << "]},\n"
              << "\"contact\":{\"address\":" << Quoted(address)
              << ",\"displayName\":" << Quoted(displayName) << "},\n"
              << "\"controls\":[\n";
    first = true;
    for (const ControlSpec& c : mainWindowLayout()) {
        std::cout << (first ? "" : ",\n") << "{\"name\":" << Quoted(c.name)
                  << ",\"parent\":" << Quoted(c.parent) << ",\"kind\":\"" << KindName(c.kind)
                  << "\",\"rect\":[" << c.rect.x << "," << c.rect.y << "," << c.rect.width << ","
                  << c.rect.height << "],\"caption\":" << Quoted(c.caption)
                  << ",\"font\":" << Font(c.font) << ",\"shape\":\"" << ShapeName(c.shape)
                  << "\",\"outer\":\"" << CutName(c.outer) << "\",\"inner\":\"" << CutName(c.inner)
                  << "\",\"glyph\":\"" << GlyphName(c.glyph)
                  << "\",\"visible\":" << (c.visible ? "true" : "false")
                  << ",\"tabOrder\":" << c.tabOrder << ",\"click\":\"" << HandlerName(c.click)
                  << "\",\"accessibleName\":" << Quoted(c.accessibleName ? c.accessibleName : "")
                  << ",\"accessibleDescription\":"
                  << Quoted(c.accessibleDescription ? c.accessibleDescription : "") << "}";
        first = false;
    }
    std::cout << "\n]};\n";
    return std::cout ? 0 : 1;
}

#pragma once

#include <QString>

namespace velmora::ui {

// The product's contact texts, shown in the About window and put in its mail link.
inline constexpr char kContactAddress[] = "author@velmora.example";
inline constexpr char kContactDisplayName[] = "Ilya \"Tick\" Brodov";

// Unescaped on purpose: the mail program gets the spaces, quotes and angle brackets as
// they are. mailLink() == "mailto:Ilya \"Tick\" Brodov <author@velmora.example>"
inline QString mailLink() {
    return QStringLiteral("mailto:") + QLatin1String(kContactDisplayName) + QStringLiteral(" <") +
           QLatin1String(kContactAddress) + QStringLiteral(">");
}

}  // namespace velmora::ui

/*
 * Builds the main window's controls from a control table in one pass over its rows. Each row is
 * made as its kind, then named, placed, given its font, visibility, accessible texts and click,
 * and stored by name so that later rows can use it as their parent. Panels, glyph buttons, edits
 * and buttons are gathered under their parent with their tab order. Labels, bevels, arrow labels
 * and the image are painted on their parent and are lowered beneath those siblings once all
 * controls exist. Last, the gathered controls are chained into one tab order, depth first.
 */
#include "ui/main/FormBuilder.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <vector>

#include "ui/widgets/QtLook.h"
#include "ui/widgets/TArrowLabel.h"
#include "ui/widgets/TBevel.h"
#include "ui/widgets/TButton.h"
#include "ui/widgets/TGlyphButton.h"
#include "ui/widgets/TImage.h"
#include "ui/widgets/TLabel.h"
#include "ui/widgets/TPanel.h"

namespace velmora::ui {
namespace {

// Makes the bare widget of a row's kind, with only what depends on the kind; name, place, font,
// visibility, texts and click are set afterwards in buildControls.
QWidget* createControl(const ControlSpec& entry, QWidget* parent) {
    switch (entry.kind) {
        case Kind::Bevel:
            return new TBevel(entry.shape, parent);
        case Kind::Label: {
            auto* label = new TLabel(parent);
            label->setText(QString::fromUtf8(entry.caption));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(entry.font.color));
            label->setPalette(palette);
            return label;
        }
        case Kind::ArrowLabel:
            return new TArrowLabel(entry.glyph, QColor(entry.font.color), parent);
        case Kind::Image: {
            return new TImage(parent);
        }
        case Kind::GlyphButton:
        case Kind::Panel: {
            auto* panel = entry.kind == Kind::GlyphButton ? new TGlyphButton(entry.glyph, parent)
                                                          : new TPanel(parent);
            panel->setCaption(QString::fromUtf8(entry.caption));
            panel->setBevelOuter(entry.outer);
            panel->setBevelInner(entry.inner);
            // A panel takes the row's font colour only when the row names a face; otherwise it
            // keeps its own.
            if (entry.font.face) panel->setFontColor(QColor(entry.font.color));
            return panel;
        }
        case Kind::Edit: {
            // Laid out in its own font from the start: made inside its block, a line
            // edit would first load the block's face, which no edit ever shows.
            auto* edit = new QLineEdit();
            edit->setFont(makeFont(entry.font, true));
            edit->setParent(parent);
            // Lifts QLineEdit's default limit of 32767 characters.
            edit->setMaxLength(INT_MAX);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            return edit;
        }
        case Kind::Button: {
            auto* button = new TButton(QString::fromUtf8(entry.caption), parent);
            button->setAutoDefault(false);
            return button;
        }
    }
    return nullptr;
}

bool isWindowed(Kind kind) {
    return kind == Kind::GlyphButton || kind == Kind::Panel || kind == Kind::Edit ||
           kind == Kind::Button;
}

}  // namespace

ControlMap buildControls(QWidget* window, std::span<const ControlSpec> layout,
                         const std::function<void(Handler)>& click) {
    ControlMap byName{{kMainWindowName, window}};
    std::map<QWidget*, std::vector<std::pair<int, QWidget*>>> focusChildren;
    std::vector<QWidget*> drawnOnParent;
    for (const ControlSpec& entry : layout) {
        // at() throws when a row names a parent that is not built yet, so each parent's row must
        // come before its children's rows.
        QWidget* parent = byName.at(entry.parent);
        QWidget* control = createControl(entry, parent);
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(QRect(entry.rect));
        if (entry.font.face) control->setFont(makeFont(entry.font, entry.kind == Kind::Edit));
        if (entry.kind == Kind::Label) {
            // A label grows to fit its text but never below its row's size: a 39×13 row whose text
            // wants 45×14 becomes 45×14, and one wanting 30×14 becomes 39×14.
            control->resize(control->sizeHint().expandedTo(QSize(entry.rect.size())));
        }
        if (!entry.visible) control->hide();
        if (entry.accessibleName)
            control->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        if (entry.accessibleDescription)
            control->setAccessibleDescription(QString::fromUtf8(entry.accessibleDescription));
        if (const Handler handler = entry.click; handler != Handler::None) {
            // A glyph button is a TPanel too and reports through TPanel::clicked. With the window
            // as context, both kinds of connection end when the window is destroyed.
            if (auto* panel = qobject_cast<TPanel*>(control)) {
                QObject::connect(panel, &TPanel::clicked, window,
                                 [click, handler] { click(handler); });
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                QObject::connect(button, &QPushButton::clicked, window,
                                 [click, handler] { click(handler); });
            }
        }
        if (isWindowed(entry.kind)) {
            focusChildren[parent].push_back({entry.tabOrder, control});
        } else {
            drawnOnParent.push_back(control);
        }
        // A repeated name replaces the earlier entry, and the earlier control can then no longer
        // be found by name.
        byName[entry.name] = control;
    }
    // Labels, bevels and the emblem lie on their parent's surface, under every
    // windowed sibling; the later of two stays above the earlier.
    for (auto it = drawnOnParent.rbegin(); it != drawnOnParent.rend(); ++it) (*it)->lower();

    // Tab order: each parent's controls by their tab order, depth first.
    std::vector<QWidget*> chain;
    // Sorts each parent's gathered children by tabOrder, keeping table order on ties. A child
    // without focus stays out of the chain, but its own children are still visited.
    const auto visit = [&](auto&& self, QWidget* parent) -> void {
        auto children = focusChildren[parent];
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, child] : children) {
            if (child->focusPolicy() != Qt::NoFocus) chain.push_back(child);
            self(self, child);
        }
    };
    visit(visit, window);
    // For the chain A, B, C this sets A before B, then B before C; a chain shorter than two sets
    // nothing.
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    return byName;
}

}  // namespace velmora::ui

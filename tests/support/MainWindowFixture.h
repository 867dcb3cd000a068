#pragma once
// For window tests: a fresh main window per test, made as the program makes
// it. In a test class:
//
//   MainWindowFixture form;
//   void init() { QVERIFY(form.open()); }     // made, Form1 set, shown, exposed
//   void cleanup() { form.close(); }          // menu closed, windows gone
//   void aTest() { form->price->setText("1"); form->calc_buttonClick(); }
//
// form->, *form and form.get() reach the TForm1. With the About window, made
// the way the program makes it and owned by the main window:
//
//   void init() {
//       form.make();
//       about = form.makeAbout();              // QPointer<TForm2> about;
//       QVERIFY(form.show());
//   }

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QtTest>
#include <memory>

#include "ui/about/Unit2.h"
#include "ui/main/Unit1.h"

class MainWindowFixture {
  public:
    MainWindowFixture() = default;
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;
    ~MainWindowFixture() { close(); }

    // A new main window, shown; false when the platform never exposed it.
    // Any window made before is closed first.
    [[nodiscard]] bool open() {
        make();
        return show();
    }
    // Shows the window made last; false when the platform never exposed it.
    [[nodiscard]] bool show() {
        m_form->show();
        return QTest::qWaitForWindowExposed(m_form.get());
    }
    // A new main window as the program makes it, Form1 set, not yet shown.
    velmora::ui::TForm1* make() {
        close();
        m_form = std::make_unique<velmora::ui::TForm1>();
        velmora::ui::Form1 = m_form.get();
        return m_form.get();
    }
    // The About window beside it, hidden, as the program makes it.
    velmora::ui::TForm2* makeAbout() {
        m_about = new velmora::ui::TForm2(m_form.get());
        return m_about;
    }
    // Closes an open menu and ends the windows; the About window goes with the
    // main window that owns it.
    void close() {
        if (m_form && m_form->Popup1->isVisible()) m_form->Popup1->close();
        m_form.reset();
    }

    // Makes the window the active one; false when the platform never did.
    [[nodiscard]] bool activate() {
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form.get());
    }
    // Where a typed key goes: the focused widget, else the window.
    QWidget* keyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : m_form.get();
    }

    velmora::ui::TForm1* get() const { return m_form.get(); }
    velmora::ui::TForm1* operator->() const { return m_form.get(); }
    velmora::ui::TForm1& operator*() const { return *m_form; }
    explicit operator bool() const { return m_form != nullptr; }
    velmora::ui::TForm2* about() const { return m_about; }

  private:
    std::unique_ptr<velmora::ui::TForm1> m_form;
    QPointer<velmora::ui::TForm2> m_about;
};

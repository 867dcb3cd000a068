/*
 * Replaces the installed Qt message handler with holdOrEnd while a guard lives. During that time a
 * fatal message becomes one line on standard error and exit status 1. Every other message is
 * copied into a static list. The destructor puts the previous handler back and replays the held
 * messages to it in arrival order, rebuilding each context from the stored copies. The state sits
 * in globals because the handler is a plain function. g_guarding lets the assert catch a second
 * guard made while one still lives.
 */
#include "ui/platform/DisplayGuard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora::ui {
namespace {

// Keeps its own copies of the context's strings, so the destructor can point a fresh context at
// them long after the original message is gone.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// A message handler is a plain function, so what it needs lives here; only the
// GUI thread runs before the application object exists.
QtMessageHandler g_passOn = nullptr;
bool g_guarding = false;

// A function-local static, built on first use.
std::vector<HeldMessage>& held() {
    static std::vector<HeldMessage> messages;
    return messages;
}

// An empty or "xcb…" QT_QPA_PLATFORM means X11, so the message quotes DISPLAY; any other platform
// is named instead.
[[noreturn]] void sayNoDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("xcb")) {
        std::fprintf(stderr,
                     "velmora: no display to show the window on (cannot open DISPLAY \"%s\")\n",
                     qgetenv("DISPLAY").constData());
    } else {
        std::fprintf(
            stderr,
            "velmora: no display to show the window on (the platform \"%s\" cannot start)\n",
            platform.constData());
    }
    // _Exit runs no atexit handlers and does not flush streams, so the text must be flushed here
    // first.
    std::fflush(stderr);
    // Where Qt would abort: nothing of ours is built yet that needs tearing down.
    std::_Exit(1);
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A fatal message ends the process here, so control never returns to Qt's abort.
    if (type == QtFatalMsg) sayNoDisplay();
    held().push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DisplayGuard::DisplayGuard() {
    assert(!g_guarding && "one guard at a time");
    g_guarding = true;
    // The returned previous handler is what the destructor reinstalls and replays to.
    g_passOn = qInstallMessageHandler(holdOrEnd);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(g_passOn);
    // After the move the vector's state is unspecified, so the clear that follows leaves it surely
    // empty for the next guard.
    const std::vector<HeldMessage> messages = std::move(held());
    held().clear();
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        g_passOn(message.type, context, message.text);
    }
    // Cleared last, after the replay, so a new guard cannot start while messages are still being
    // passed on.
    g_guarding = false;
}

}  // namespace velmora::ui

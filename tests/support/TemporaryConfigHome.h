#pragma once
// The one way a test gives the program its settings directory: its own
// temporary XDG_CONFIG_HOME, never the real ~/.config, removed at the end.
// WindowTestMain.h sets one for the whole run; a test that wants a fresh
// directory per case holds its own (std::optional<TemporaryConfigHome>).
// A second one set while another lives replaces it until it ends.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class TemporaryConfigHome {
  public:
    TemporaryConfigHome() : m_saved(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    ~TemporaryConfigHome() {
        if (m_saved.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", m_saved);
        }
    }
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

  private:
    QByteArray m_saved;
    QTemporaryDir m_dir;
};

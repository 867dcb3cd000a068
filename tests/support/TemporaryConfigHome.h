#pragma once
// For tests that make a main window: its settings are read from, and written
// to, a directory of the test's own, never the real ~/.config.

#include <QFile>
#include <QTemporaryDir>

class TemporaryConfigHome {
  public:
    TemporaryConfigHome() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path())); }
    QString path() const { return m_dir.path(); }

  private:
    QTemporaryDir m_dir;
};

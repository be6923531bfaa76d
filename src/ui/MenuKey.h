#pragma once

#include <QMenuBar>
#include <QShortcut>

namespace kx {

// F10 opens a window's menu, as in most desktop programs.
inline void AddMenuKey(QWidget* window, QMenuBar* bar) {
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
  QObject::connect(menuKey, &QShortcut::activated, bar, [bar] {
    if (!bar->actions().isEmpty())
      bar->setActiveAction(bar->actions().constFirst());
  });
}

} // namespace kx

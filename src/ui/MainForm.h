#pragma once

#include <QMainWindow>

namespace kx {

// The editor's main window.
class TMainForm : public QMainWindow {
  Q_OBJECT

public:
  explicit TMainForm(QWidget* parent = nullptr);
};

} // namespace kx

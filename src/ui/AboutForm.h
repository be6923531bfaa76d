#pragma once

#include <QDialog>

namespace kx {

// Program name, version and what the program is for.
class TAboutForm : public QDialog {
  Q_OBJECT

public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

} // namespace kx

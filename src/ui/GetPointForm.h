#pragma once

#include <QDialog>

namespace kx {

// The point picker (being built).
class TGetPointForm : public QDialog {
  Q_OBJECT

public:
  explicit TGetPointForm(QWidget* parent = nullptr) : QDialog(parent) {}
};

} // namespace kx

#pragma once

#include <QLabel>
#include <QTimer>

namespace kx {

// The coloured pop-up that tells what is wrong with a field, above it and
// right-aligned with it; it hides itself after 2500 ms.
class ErrorHint : public QLabel {
  Q_OBJECT

public:
  static constexpr int kHidePauseMs = 2500;
  static constexpr int kMaxWidth = 300;

  explicit ErrorHint(QWidget* owner);

  // Shows `message` above `field`; a new message replaces the old one and
  // starts the time again.
  void ShowAt(QWidget* field, const QString& message);
  void HideHint();

  QTimer& HideHintTimer() { return timer_; }

private:
  QTimer timer_;
};

} // namespace kx

#pragma once

// What the route editor knows of its announcement files as sound. A file is
// read on the pool's threads, never on the window's: the first question about
// it starts the reading and gets no answer; `Judged` tells when the answer is
// there. Answers are kept until Clear (the files may change meanwhile).

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "audio/Mp3Info.h"

namespace kx {

class AnnouncementSounds : public QObject {
  Q_OBJECT

public:
  explicit AnnouncementSounds(QObject* parent = nullptr);
  ~AnnouncementSounds() override;

  // The facts once read; until then null, and the reading has started.
  const Mp3Facts* Find(const std::string& path);
  // Forgets every answer; readings under way are answered again.
  void Clear();
  // Whether any reading is still under way.
  bool Busy() const { return !pending_.empty(); }

  // The list's length column: "3,2 с"; empty for a file that is not sound.
  static QString DurationText(const Mp3Facts& facts);
  // What is wrong with the file, for a mark and its tooltip; nothing when
  // it is sound.
  static std::optional<QString> Problem(const Mp3Facts& facts);

signals:
  void Judged(const QString& path);

private:
  void Answer(const std::string& path, const Mp3Facts& facts, std::uint64_t generation);

  std::unordered_map<std::string, Mp3Facts> known_;
  std::unordered_set<std::string> pending_;
  std::uint64_t generation_ = 0; // answers to readings from before a Clear are read again
  // Readings still under way hold this; the window's answers go nowhere once
  // it is gone.
  std::shared_ptr<AnnouncementSounds*> self_;
};

} // namespace kx

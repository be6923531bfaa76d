/*
 * Keeps the MP3 facts of announcement files for the window's thread and fetches missing ones on
 * the global thread pool. Find returns cached facts or starts one reading per path. The worker
 * asks SharedMp3Cache, then queues Answer back through the application object, which stores the
 * facts and emits Judged. The self_ pointer cell, nulled by the destructor, and the generation
 * counter, bumped by Clear, decide whether a late answer is dropped, stored or asked for again.
 */
#include "ui/AnnouncementSounds.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <cmath>
#include <cstdio>

#include "ui/QtText.h"

namespace kx {

AnnouncementSounds::AnnouncementSounds(QObject* parent)
    : QObject(parent), self_(std::make_shared<AnnouncementSounds*>(this)) {}

AnnouncementSounds::~AnnouncementSounds() {
  *self_ = nullptr; // read on the window's thread only, like every answer
}

const Mp3Facts* AnnouncementSounds::Find(const std::string& path) {
  const auto found = known_.find(path);
  if (found != known_.end())
    return &found->second;
  // insert().second is false while a reading of this path is already under way, so asking again
  // starts no second task.
  if (pending_.insert(path).second) {
    const std::weak_ptr<AnnouncementSounds*> owner = self_;
    const std::uint64_t generation = generation_;
    // Only a weak pointer goes to the pool, so a reading does not keep self_'s cell alive.
    QThreadPool::globalInstance()->start([owner, path, generation] {
      const Mp3Facts facts = SharedMp3Cache().Get(path);
      // Back on the window's thread; the application outlives every window.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [owner, path, facts, generation] {
            // lock() fails once self_ is destroyed, and the null check covers the cell the
            // destructor has already nulled.
            if (const std::shared_ptr<AnnouncementSounds*> self = owner.lock(); self && *self)
              (*self)->Answer(path, facts, generation);
          },
          Qt::QueuedConnection);
    });
  }
  return nullptr;
}

void AnnouncementSounds::Answer(const std::string& path, const Mp3Facts& facts,
                                std::uint64_t generation) {
  pending_.erase(path);
  if (generation != generation_) {
    // The answer is from before a Clear, so it is dropped. pending_ was erased just above, so Find
    // starts a fresh reading.
    Find(path); // the file may have changed since that reading began
    return;
  }
  known_[path] = facts;
  emit Judged(ToQ(path));
}

void AnnouncementSounds::Clear() {
  known_.clear();
  ++generation_;
}

QString AnnouncementSounds::DurationText(const Mp3Facts& facts) {
  if (facts.verdict == Mp3Facts::Verdict::NotMpeg)
    return {};
  // Rounded to tenths. Example: 3.24 s gives 32 tenths, shown as "3,2 с"; negative seconds count
  // as 0.
  const long long tenths = std::llround(std::max(0.0, facts.seconds) * 10.0);
  return tr("%1,%2 с").arg(tenths / 10).arg(tenths % 10);
}

std::optional<QString> AnnouncementSounds::Problem(const Mp3Facts& facts) {
  if (facts.verdict == Mp3Facts::Verdict::Ok)
    return std::nullopt;
  QString text = ToQ(DescribeMp3(facts));
  // Only the first character of the description is raised to upper case; an empty description
  // stays empty.
  if (!text.isEmpty())
    text[0] = text[0].toUpper();
  return text;
}

} // namespace kx

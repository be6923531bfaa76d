#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import/gtfs/GtfsFeed.h"
#include "import/gtfs/GtfsImport.h"
#include "ui/BackgroundJob.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace kx {

class UserPrompts;

inline constexpr const char* kGtfsImportCaption = QT_TRANSLATE_NOOP("kx::TGtfsImportForm", "Импорт из GTFS");
inline constexpr const char* kGtfsReading = QT_TRANSLATE_NOOP("kx::TGtfsImportForm", "Чтение набора GTFS...");

// Routes of a GTFS feed chosen for import: the feed (a zip or a folder) is
// read on a thread of its own while the window stays usable; its routes are
// listed with check boxes and a filter; OK makes the checked ones into
// project routes with the radius and capture angle given.
class TGtfsImportForm : public QDialog {
  Q_OBJECT

public:
  using FeedReader = std::function<gtfs::FeedRead(const std::string&)>;

  TGtfsImportForm(UserPrompts& prompts, QWidget* parent = nullptr,
                  FeedReader reader = gtfs::ReadFeed);
  ~TGtfsImportForm() override;

  // Reads the feed at `path` (a .zip file or a folder) and lists its routes.
  void OpenFeed(const QString& path);
  // The routes made when the window closed with OK.
  gtfs::ImportResult TakeResult() { return std::move(result_); }

  void btnFeedFileClick();
  void btnFeedFolderClick();
  void edFilterChanged(const QString& text);
  void btnOkClick();

private:
  using FeedJob = BackgroundJob<gtfs::FeedRead>;

  void FeedEnded(std::shared_ptr<FeedJob> job); // by value: it drops feedJob_
  void ListRoutes();
  std::vector<std::string> CheckedRoutes() const;
  void UpdateOk();

  UserPrompts& prompts_;
  FeedReader reader_;
  std::shared_ptr<WindowLink> link_;
  std::shared_ptr<FeedJob> feedJob_;
  std::optional<gtfs::Feed> feed_;
  gtfs::ImportResult result_;

  QLineEdit* edFeed_;
  QPushButton* btnFeedFile_;
  QPushButton* btnFeedFolder_;
  QLabel* lblStatus_;
  QLineEdit* edFilter_;
  QTreeWidget* lvRoutes_;
  QSpinBox* sbRadius_;
  QSpinBox* sbCapture_;
  QPushButton* btnOk_;
  QPushButton* btnCancel_;
};

} // namespace kx

/*
 * Builds the announcement list pane: a tool bar of file buttons above a one-row-selection tree
 * view whose model is an AnnouncementListModel over the shared lists and editing state. Every
 * selection change and every call to Show, SelectRow or SetPlaying ends in UpdateButtons.
 * UpdateButtons asks AnnouncementEditing::Buttons which file buttons fit the selected row and the
 * list size. The play button's look and enabled state come from two flags: whether a sound output
 * exists and whether the list is playing. Space pressed on the view and a click on the play button
 * both only emit PlayToggled; the owner does the playing and reports back through SetPlaying.
 */
#include "ui/AnnouncementsPane.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/RouteListModels.h"
#include "ui/StationsPane.h"

namespace kx {

AnnouncementsPane::AnnouncementsPane(RouteLists& lists, AnnouncementEditing& editing,
                                     QWidget* parent)
    : QWidget(parent), editing_(editing) {
  setObjectName(QStringLiteral("AnnouncementsPane"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("lvFilesToolBar"));
  toolBar_->setIconSize(QSize(20, 20));
  tbAddFile = AddToolButton(toolBar_, "tbAddFile", QString(), QString(), 4);
  tbEditFile = AddToolButton(toolBar_, "tbEditFile", QString(), QString(), 6);
  tbDeleteFile = AddToolButton(toolBar_, "tbDeleteFile", QString(), QString(), 7);
  toolBar_->addSeparator();
  tbFileMoveUp = AddToolButton(toolBar_, "tbFileMoveUp", QString(), QString(), 9);
  tbFileMoveDown = AddToolButton(toolBar_, "tbFileMoveDown", QString(), QString(), 10);
  toolBar_->addSeparator();
  tbPlayFile = AddToolButton(toolBar_, "tbPlayFile", QString(), QString(), -1);
  // Of the buttons, only play is wired here. The others are public members, left for the owner to
  // connect.
  connect(tbPlayFile, &QToolButton::clicked, this, &AnnouncementsPane::PlayToggled);
  // The bar shows no tooltips; its hints stay for assistive tools.
  tbAddFile->setAccessibleName(tr("Добавить файл"));
  tbDeleteFile->setAccessibleName(tr("Удалить файл"));
  tbFileMoveUp->setAccessibleName(tr("Переместить вверх"));
  tbFileMoveDown->setAccessibleName(tr("Переместить вниз"));
  layout->addWidget(toolBar_);

  model_ = new AnnouncementListModel(lists, editing, this);
  view_ = new QTreeView(this);
  view_->setObjectName(QStringLiteral("lvFilesGrid"));
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setItemsExpandable(false);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->header()->setMinimumSectionSize(20);
  // The file name and the play text share what room the page has.
  view_->header()->setStretchLastSection(false);
  // Columns 1 and 2 stretch, while 0 and 3 keep the fixed widths set below.
  view_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  view_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  const int widths[4] = {30, 230, 70, 90};
  for (int i = 0; i < 4; ++i)
    view_->setColumnWidth(i, widths[i]);
  // Space reaches eventFilter before the view can treat it as a selection key.
  view_->installEventFilter(this);
  layout->addWidget(view_);
  // This must run after view_ and its model exist, because it ends in UpdateButtons, which reads
  // the selection.
  SetPlaying(false);

  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &AnnouncementsPane::UpdateButtons);
  connect(view_, &QTreeView::doubleClicked, this, [this] {
    // A double-click with no selected row asks for nothing.
    if (SelectedRow() >= 0)
      emit EditRequested();
  });
}

QWidget* AnnouncementsPane::ToolBar() const {
  return toolBar_;
}

void AnnouncementsPane::Show(std::optional<FileListRef> list) {
  model_->Show(list);
  const int count = editing_.Count();
  // For example, with a count of 3, row 2 is selected. The count comes from editing_, not from the
  // view's model.
  if (count > 0)
    SelectRow(count - 1);
  else
    view_->selectionModel()->clearSelection();
  UpdateButtons();
}

int AnnouncementsPane::SelectedRow() const {
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  // Single selection means at most one row is selected; -1 stands for none.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void AnnouncementsPane::SelectRow(int row) {
  const QModelIndex index = model_->index(row, 0);
  // An out-of-range row, such as -1, gives an invalid index and leaves the selection as it was.
  // The buttons are still refreshed.
  if (index.isValid())
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
  UpdateButtons();
}

void AnnouncementsPane::UpdateButtons() {
  // Buttons is static and decides only from the selected row (-1 when none) and the row count.
  const FileButtons buttons = AnnouncementEditing::Buttons(SelectedRow(), editing_.Count());
  tbEditFile->setEnabled(buttons.Edit);
  tbDeleteFile->setEnabled(buttons.Delete);
  tbFileMoveUp->setEnabled(buttons.Up);
  tbFileMoveDown->setEnabled(buttons.Down);
  // While playing, the button stays enabled even with no row selected, so the user can always
  // stop. Without an output it is always off.
  tbPlayFile->setEnabled(playAvailable_ && (playing_ || SelectedRow() >= 0));
}

// Add, Edit and Play keep their state.
void AnnouncementsPane::DisableRowButtons() {
  tbDeleteFile->setEnabled(false);
  tbFileMoveUp->setEnabled(false);
  tbFileMoveDown->setEnabled(false);
}

void AnnouncementsPane::SetPlayAvailable(bool available, const QString& why) {
  playAvailable_ = available;
  playUnavailable_ = why;
  // Calling SetPlaying with the unchanged state refreshes the tooltip and the enabled state for
  // the new availability.
  SetPlaying(playing_);
}

void AnnouncementsPane::SetPlaying(bool playing) {
  playing_ = playing;
  const QString hint = playing ? tr("Остановить") : tr("Прослушать");
  tbPlayFile->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  tbPlayFile->setAccessibleName(hint);
  // Without an output, the tooltip gives the reason instead of the action and its key.
  tbPlayFile->setToolTip(playAvailable_ ? hint + tr(" (Пробел)") : playUnavailable_);
  UpdateButtons();
}

bool AnnouncementsPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a bare Space is taken; Space with Shift, Ctrl and so on goes on to the view.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      // A disabled play button still swallows the key, but emits nothing.
      if (tbPlayFile->isEnabled())
        emit PlayToggled();
      return true; // the list's own use of Space (selecting) is no use in one-row selection
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace kx

/*
 * Builds and runs the dialog for one announcement: its MP3 file, an optional shared type, and
 * whether it plays after a delay or on an input. PrepareAdd or PrepareEdit loads the fields and
 * the shared-announcement list before each showing, and showEvent then applies the mode: the
 * shared-type group, the enabled groups, the fixed height and the stored position. On acceptance
 * FormCloseQuery reads the fields through Choice, checks them and the sound file, and writes the
 * record into result_ or into the edited record in place. A player previews the chosen file and is
 * stopped whenever the dialog hides.
 */
#include "ui/FileEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/WindowLayout.h"
#include "audio/Mp3Info.h"
#include "project/ErrorReporter.h"
#include "ui/AudioPlayer.h"
#include "ui/DialogButtons.h"
#include "ui/KeyJudge.h"
#include "ui/QtText.h"
#include "ui/ScreenFit.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

// Fixed window heights per mode, the taller one for shared announcements, whose extra group of
// checkboxes is then shown; showEvent fixes the height to one of them.
constexpr int kSharedHeight = 378;
constexpr int kStationHeight = 332;

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

// Every control of a group, nested groups and labels included.
void EnableGroup(QGroupBox* group, bool enabled) {
  // findChildren searches recursively, so nested controls follow; the group box itself keeps its
  // own state.
  for (QWidget* child : group->findChildren<QWidget*>())
    child->setEnabled(enabled);
}

// The delay field types digits only; keys that edit, move or leave always
// pass, whatever control character they carry.
bool DelayKeyAllowed(const QKeyEvent* key) {
  if (IsEditingKey(key))
    return true;
  const QString text = key->text();
  // Exactly one character from 0 to 9: "7" passes, while a letter, a minus sign or a key with no
  // text is refused unless it is an editing key.
  return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

} // namespace

TFileEditForm::TFileEditForm(UserPrompts& prompts, QWidget* parent)
    : TCheckedDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("FileEditForm"));
  setWindowTitle(tr("Редактирование объявления"));
  // Fixed size with no minimize or maximize button; the height is set again at each showing.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  BuildWindow();
  resize(480, kStationHeight);
}

TFileEditForm::~TFileEditForm() {
  // Stores the layout only if the dialog was ever shown, so an unshown one never overwrites the
  // saved position.
  if (StoreGeometry && shownOnce_)
    StoreGeometry(GeometryText());
}

void TFileEditForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  auto* fileRow = new QHBoxLayout();
  fileRow->addWidget(new QLabel(tr("Файл объявления"), this));
  edFileName_ = new QLineEdit(this);
  edFileName_->setObjectName(QStringLiteral("edFileName"));
  fileRow->addWidget(edFileName_, 1);
  auto* btnFileName = new QPushButton(QStringLiteral("..."), this);
  btnFileName->setObjectName(QStringLiteral("btnFileName"));
  btnFileName->setFixedWidth(32);
  fileRow->addWidget(btnFileName);
  btnPlayFile_ = new QPushButton(this);
  btnPlayFile_->setObjectName(QStringLiteral("btnPlayFile"));
  btnPlayFile_->setFixedWidth(32);
  fileRow->addWidget(btnPlayFile_);
  layout->addLayout(fileRow);
  player_ = NewAudioPlayer(this);
  connect(btnPlayFile_, &QPushButton::clicked, this, &TFileEditForm::btnPlayFileClick);
  connect(player_, &AudioPlayer::Started, this, &TFileEditForm::ShowPlaying);
  connect(player_, &AudioPlayer::Stopped, this, &TFileEditForm::ShowPlaying);

  gbSharedFileType_ = new QGroupBox(tr("Тип общего файла"), this);
  gbSharedFileType_->setObjectName(QStringLiteral("gbSharedFileType"));
  auto* sharedLayout = new QHBoxLayout(gbSharedFileType_);
  sharedLayout->setContentsMargins(6, 2, 6, 2);
  cbSharedNext_ = new QCheckBox(tr("\"Следующая остановка\""), gbSharedFileType_);
  cbSharedNext_->setObjectName(QStringLiteral("cbSharedNext"));
  cbSharedClose_ = new QCheckBox(tr("Закрытие двери"), gbSharedFileType_);
  cbSharedClose_->setObjectName(QStringLiteral("cbSharedClose"));
  sharedLayout->addWidget(cbSharedNext_);
  sharedLayout->addWidget(cbSharedClose_);
  layout->addWidget(gbSharedFileType_);
  layout->addStretch(1);

  auto* gbFileSettings = new QGroupBox(tr("Воспроизвести по событию"), this);
  gbFileSettings->setObjectName(QStringLiteral("gbFileSettings"));
  auto* settings = new QVBoxLayout(gbFileSettings);
  settings->setSpacing(4);
  settings->setContentsMargins(6, 4, 6, 4);
  auto* playRow = new QHBoxLayout();
  rbPlayOnDelay_ = Radio(gbFileSettings, "rbPlayOnDelay", tr("Воспроизвести по задержке"));
  rbPlayOnInput_ = Radio(gbFileSettings, "rbPlayOnInput", tr("Воспроизвести по входу"));
  rbPlayOnDelay_->setChecked(true);
  playRow->addWidget(rbPlayOnDelay_);
  playRow->addWidget(rbPlayOnInput_);
  settings->addLayout(playRow);
  auto* groups = new QHBoxLayout();
  DelayGroup_ = new QGroupBox(tr("Настройки задержки"), gbFileSettings);
  DelayGroup_->setObjectName(QStringLiteral("DelayGroup"));
  auto* delay = new QVBoxLayout(DelayGroup_);
  delay->setSpacing(2);
  delay->setContentsMargins(6, 4, 6, 4);
  // Object name and untranslated text per delay start; a button's index is the record's DelayStart
  // value, which PrepareEdit and Choice rely on.
  const char* const delayNames[4][2] = {{"rbInStation", QT_TR_NOOP("От входа в зону остановки")},
                                        {"rbPrevFile", QT_TR_NOOP("От предыдущего объявления")},
                                        {"rbOutStation", QT_TR_NOOP("От выхода из зоны остановки")},
                                        {"rbSharedFile", QT_TR_NOOP("От общего объявления:")}};
  for (int i = 0; i < 4; ++i) {
    delayButtons_[i] = Radio(DelayGroup_, delayNames[i][0], tr(delayNames[i][1]));
    delay->addWidget(delayButtons_[i]);
    // Any of the four buttons re-evaluates the combo, which is usable only while the fourth,
    // counting from a shared announcement, is checked.
    connect(delayButtons_[i], &QRadioButton::clicked, this,
            [this] { cbSharedFile_->setEnabled(delayButtons_[3]->isChecked()); });
  }
  delayButtons_[0]->setChecked(true);
  cbSharedFile_ = new QComboBox(DelayGroup_);
  cbSharedFile_->setObjectName(QStringLiteral("cbSharedFile"));
  cbSharedFile_->setEnabled(false);
  delay->addWidget(cbSharedFile_);
  delay->addWidget(new QLabel(tr("Задержка (мс)"), DelayGroup_));
  edPlayDelay_ = new QLineEdit(QStringLiteral("0"), DelayGroup_);
  edPlayDelay_->setObjectName(QStringLiteral("edPlayDelay"));
  // The filter lets eventFilter refuse keys before the field sees them.
  edPlayDelay_->installEventFilter(this);
  delay->addWidget(edPlayDelay_);
  InputGroup_ = new QGroupBox(tr("Настройки входа"), gbFileSettings);
  InputGroup_->setObjectName(QStringLiteral("InputGroup"));
  auto* input = new QFormLayout(InputGroup_);
  cbInput_ = new QComboBox(InputGroup_);
  cbInput_->setObjectName(QStringLiteral("cbInput"));
  // The combo index is the record's InNum, as cbInState_'s is its InState.
  cbInput_->addItems(
      {tr("Вход 1"), tr("Вход 2"), tr("Вход 3")});
  cbInState_ = new QComboBox(InputGroup_);
  cbInState_->setObjectName(QStringLiteral("cbInState"));
  cbInState_->addItems({tr("Замкнут (-)"), tr("Разомкнут (+)")});
  input->addRow(tr("Вход:"), cbInput_);
  input->addRow(tr("Момент сработки:"), cbInState_);
  groups->addWidget(DelayGroup_, 1);
  groups->addWidget(InputGroup_, 1);
  settings->addLayout(groups);
  layout->addWidget(gbFileSettings);

  const OkCancelButtons buttons = AddOkCancelRow(layout, this, tr("ОК"));
  // Enter in a field accepts; a focused button answers Enter itself.
  buttons.Ok->setDefault(true);
  buttons.Ok->setAutoDefault(true);
  buttons.Cancel->setAutoDefault(true);

  connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnFileName, &QPushButton::clicked, this, &TFileEditForm::btnFileNameClick);
  // Both radios share one handler, which reads which one is checked.
  connect(rbPlayOnDelay_, &QRadioButton::clicked, this, &TFileEditForm::rbPlayOnDelayClick);
  connect(rbPlayOnInput_, &QRadioButton::clicked, this, &TFileEditForm::rbPlayOnDelayClick);
  // At most one shared type; both may be clear.
  connect(cbSharedNext_, &QCheckBox::clicked, this, [this](bool on) {
    if (on)
      cbSharedClose_->setChecked(false);
  });
  connect(cbSharedClose_, &QCheckBox::clicked, this, [this](bool on) {
    if (on)
      cbSharedNext_->setChecked(false);
  });
}

void TFileEditForm::FillSharedFileList(const FileList& shared) {
  cbSharedFile_->clear();
  for (const TSingleFile& file : shared)
    cbSharedFile_->addItem(QFileInfo(PathToQ(file.FileName)).fileName());
  cbSharedFile_->setCurrentIndex(-1);
}

void TFileEditForm::PrepareAdd(const FileList& shared, bool sharedMode) {
  FillSharedFileList(shared);
  // A null editedRecord_ sends the accepted record to result_ rather than into a record in place.
  addMode_ = true;
  editedRecord_ = nullptr;
  openedFile_.clear();
  edFileName_->clear();
  edPlayDelay_->setText(QStringLiteral("0"));
  rbPlayOnDelay_->setChecked(true);
  delayButtons_[0]->setChecked(true);
  cbSharedNext_->setChecked(false);
  cbSharedClose_->setChecked(false);
  // Read by showEvent, so the Prepare call must precede showing.
  sharedMode_ = sharedMode;
}

void TFileEditForm::PrepareEdit(TSingleFile& record, const FileList& shared, bool sharedMode) {
  FillSharedFileList(shared);
  addMode_ = false;
  // Kept as a pointer until acceptance, when the record is changed in place; it must stay valid
  // while the dialog is open.
  editedRecord_ = &record;
  openedFile_ = record.FileName;
  edFileName_->setText(ToQ(record.FileName));
  edPlayDelay_->setText(QString::number(record.DelayLen));
  (record.PlayOn != 0 ? rbPlayOnInput_ : rbPlayOnDelay_)->setChecked(true);
  if (record.DelayStart <= 3)
    delayButtons_[record.DelayStart]->setChecked(true);
  // SharedFileType 1 and 2 check one box each; any other value leaves both clear.
  cbSharedNext_->setChecked(record.SharedFileType == 1);
  cbSharedClose_->setChecked(record.SharedFileType == 2);
  // An index past the list selects nothing: InNum 5 with three inputs gives -1, which Choice turns
  // back into input 0.
  cbInput_->setCurrentIndex(record.InNum < cbInput_->count() ? record.InNum : -1);
  cbInState_->setCurrentIndex(record.InState < cbInState_->count() ? record.InState : -1);
  cbSharedFile_->setCurrentIndex(
      record.SharedFileIdx < cbSharedFile_->count() ? record.SharedFileIdx : -1);
  sharedMode_ = sharedMode;
}

void TFileEditForm::showEvent(QShowEvent* event) {
  shownOnce_ = true;
  ShowPlaying();
  rbPlayOnDelayClick();
  gbSharedFileType_->setVisible(sharedMode_);
  // The mode's height overrides the stored one; the window is fitted to the
  // screen with the height it will have.
  const int height = sharedMode_ ? kSharedHeight : kStationHeight;
  setFixedHeight(height);
  // Four stored values in the order GeometryText writes them: top, left, width, height; the stored
  // height gives way to the mode's one, and an unreadable layout keeps the default position.
  WindowLayout stored(4);
  if (stored.Read(GeometrySource ? GeometrySource() : std::string()))
    setGeometry(FitToScreen(QRect(stored[1], stored[0], stored[2], height), this));
  QDialog::showEvent(event);
}

void TFileEditForm::rbPlayOnDelayClick() {
  const bool delay = rbPlayOnDelay_->isChecked();
  EnableGroup(InputGroup_, !delay);
  EnableGroup(DelayGroup_, delay);
  // EnableGroup has just enabled every delay control, so the combo and the fourth button are
  // narrowed again afterwards; the order matters.
  if (delay) {
    cbSharedFile_->setEnabled(delayButtons_[3]->isChecked());
    // A shared announcement cannot be timed from a shared announcement.
    delayButtons_[3]->setEnabled(!sharedMode_);
  }
}

void TFileEditForm::btnFileNameClick() {
  FileDialogSpec request{QString(), QStringLiteral("MP3 Files (*.mp3)"), QStringLiteral("mp3"),
                         edFileName_->text()};
  const QString path = prompts_.OpenFileName(this, request);
  // An empty answer leaves the field unchanged; a chosen path is stored absolute.
  if (!path.isEmpty())
    edFileName_->setText(QFileInfo(path).absoluteFilePath());
}

AnnouncementChoice TFileEditForm::Choice() const {
  AnnouncementChoice choice;
  choice.FileName = PathFromQ(edFileName_->text());
  choice.PlayOnInput = !rbPlayOnDelay_->isChecked();
  // Defaults to 3 and only the first three buttons are tested, so 3 results whether the fourth is
  // checked or none is.
  choice.DelayStart = 3;
  for (int i = 0; i < 3; ++i)
    if (delayButtons_[i]->isChecked())
      choice.DelayStart = i;
  choice.Delay = FromQ(edPlayDelay_->text());
  choice.SharedNext = cbSharedNext_->isChecked();
  choice.SharedClose = cbSharedClose_->isChecked();
  // An unselected combo gives -1, stored as 0; the shared file keeps -1.
  choice.Input = std::max(cbInput_->currentIndex(), 0);
  choice.InputState = std::max(cbInState_->currentIndex(), 0);
  choice.SharedFile = cbSharedFile_->currentIndex();
  return choice;
}

bool TFileEditForm::FormCloseQuery(int result) {
  if (result == QDialog::Accepted) {
    const AnnouncementChoice choice = Choice();
    if (std::optional<AnnouncementError> error = CheckAnnouncement(choice)) {
      // Errors other than the file name's focus the delay field.
      QWidget* field = error->Field == AnnouncementField::FileName ? edFileName_ : edPlayDelay_;
      field->setFocus();
      if (ShowFieldError)
        ShowFieldError(field, QString::fromUtf8(error->Message));
      return false; // stays open with the user's entries
    }
    if (!SoundAccepted(choice.FileName)) {
      edFileName_->setFocus();
      return false;
    }
    // In add mode the record is built in result_; in edit mode the edited record changes in place
    // and is then copied into result_, so Result() serves both.
    TSingleFile& record = addMode_ || !editedRecord_ ? result_ : *editedRecord_;
    StoreAnnouncement(choice, record);
    result_ = record;
  }
  // Rejection also reaches here: the hint is hidden and the layout stored without touching any
  // record.
  if (HideFieldError)
    HideFieldError();
  if (StoreGeometry)
    StoreGeometry(GeometryText());
  return true;
}

bool TFileEditForm::SoundAccepted(const std::string& path) {
  const Mp3Facts facts = SharedMp3Cache().Get(path);
  const QString name = ToQ(path);
  if (facts.verdict == Mp3Facts::Verdict::NotMpeg) {
    prompts_.Message(this, CoreText(kErrorCaption),
                     tr("Файл не является файлом MP3: ") + name, MessageIcon::Error);
    return false;
  }
  // A damaged file kept from before is not asked about at every edit.
  if (facts.verdict == Mp3Facts::Verdict::Damaged && (addMode_ || path != openedFile_)) {
    const QString question = tr("Файл MP3 повреждён: ") + name + QLatin1Char('\n') +
                             ToQ(facts.problem) + tr("\nИспользовать этот файл?");
    return prompts_.Ask(this, CoreText(kErrorCaption), question, false) == Answer::Yes;
  }
  return true;
}

void TFileEditForm::btnPlayFileClick() {
  if (player_->Playing()) {
    player_->Stop();
    return;
  }
  // Plays what the field holds now, not the saved record's file; an empty field plays nothing.
  const std::string path = Choice().FileName;
  if (!path.empty())
    player_->Play({PlayCue{path, 0.0}});
}

void TFileEditForm::ShowPlaying() {
  // Called on the player's Started and Stopped signals and at each showing; an unavailable player
  // disables the button and its text becomes the tooltip.
  const bool playing = player_->Playing();
  btnPlayFile_->setIcon(
      style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  const bool available = player_->Available();
  btnPlayFile_->setEnabled(available);
  btnPlayFile_->setToolTip(!available ? player_->UnavailableText()
                           : playing  ? tr("Остановить")
                                      : tr("Прослушать"));
}

void TFileEditForm::hideEvent(QHideEvent* event) {
  // Stops any preview so sound does not outlast the dialog.
  player_->Stop();
  QDialog::hideEvent(event);
}

bool TFileEditForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the delay field are filtered; returning true consumes the key.
  if (watched == edPlayDelay_ && event->type() == QEvent::KeyPress &&
      !DelayKeyAllowed(static_cast<QKeyEvent*>(event)))
    return true; // swallowed without a sound
  return QDialog::eventFilter(watched, event);
}

std::string TFileEditForm::GeometryText() const {
  const QRect frame = geometry();
  // Top first, then left, width and height, the order showEvent reads.
  return WindowLayout::Format({frame.y(), frame.x(), frame.width(), frame.height()});
}

} // namespace kx

#include "teacher/LiveTabelle.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "teacher/GridModel.h"

namespace lq {

namespace rf = resultsfile;

DateiStand StandVon(const std::string& osPfad) {
  struct stat st {};
  DateiStand s;
  // Only a regular file counts: a folder or pipe of that name is no table.
  if (::stat(osPfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.vorhanden = true;
  s.groesse = static_cast<long long>(st.st_size);
  s.zeitNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  s.aenderungNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  s.inode = static_cast<unsigned long long>(st.st_ino);
  return s;
}

std::string AbgabenStempel() {
  static constexpr char kAbgabe[] = "_ABGABE_";
  std::vector<std::string> namen;
  if (DIR* d = ::opendir(".")) {
    while (dirent* e = ::readdir(d))
      if (std::strncmp(e->d_name, kAbgabe, sizeof kAbgabe - 1) == 0) namen.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(namen.begin(), namen.end());
  std::string stempel;
  for (const auto& n : namen) stempel += n + '\n';
  return stempel;
}

// ------------------------------------------------------------ watcher

DateiBeobachter::DateiBeobachter(QObject* parent, bool benachrichtigen)
    : QObject(parent), waechter_(new QFileSystemWatcher(this)), takt_(new QTimer(this)) {
  takt_->setInterval(kPollMs);
  connect(takt_, &QTimer::timeout, this, &DateiBeobachter::Pruefen);
  if (!benachrichtigen) return;
  // A notification only prompts a comparison: temporary files and the lock
  // file in the same folder cost a stat() each, nothing more.
  connect(waechter_, &QFileSystemWatcher::fileChanged, this, &DateiBeobachter::Pruefen);
  connect(waechter_, &QFileSystemWatcher::directoryChanged, this, &DateiBeobachter::Pruefen);
}

void DateiBeobachter::Beobachten(const std::string& datei) {
  Anhalten();
  pfad_ = QString::fromStdString(OsPath(datei));
  stand_ = StandVon(pfad_.toStdString());
  if (Zusatz) stand_.zusatz = Zusatz();
  Anmelden();
  takt_->start();
}

void DateiBeobachter::Anhalten() {
  takt_->stop();
  const QStringList alle = waechter_->files() + waechter_->directories();
  if (!alle.isEmpty()) waechter_->removePaths(alle);
  pfad_.clear();
}

// A file replaced by rename is a new file to the system's notification, so
// it is registered again after each change; the folder tells when the file
// appears again after it was missing.
void DateiBeobachter::Anmelden() {
  const QFileInfo info(pfad_);
  const QString ordner = info.absolutePath();
  if (!waechter_->directories().contains(ordner)) waechter_->addPath(ordner);
  if (stand_.vorhanden && !waechter_->files().contains(pfad_)) waechter_->addPath(pfad_);
}

void DateiBeobachter::Pruefen() {
  if (pfad_.isEmpty()) return;
  DateiStand neu = StandVon(pfad_.toStdString());
  if (Zusatz) neu.zusatz = Zusatz();
  if (neu == stand_) return;
  stand_ = neu;
  const QStringList alt = waechter_->files();
  if (!alt.isEmpty()) waechter_->removePaths(alt);
  Anmelden();
  emit Geaendert();
}

// ------------------------------------------------------------ highlight

namespace {

inline const QColor kNeuFarbe(255, 236, 140);

// Paints the background of highlighted rows, then lets the view's own
// delegate draw the cell as always.
class Hervorhebung : public QStyledItemDelegate {
 public:
  Hervorhebung(const LiveTabelle& live, const TGridModel& model, QAbstractItemDelegate* innen, QObject* parent)
      : QStyledItemDelegate(parent), live_(live), model_(model), innen_(innen) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (live_.Hervorgehoben(model_.GridRow(index.row()))) p->fillRect(option.rect, kNeuFarbe);
    innen_->paint(p, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return innen_->sizeHint(option, index);
  }

 private:
  const LiveTabelle& live_;
  const TGridModel& model_;
  QAbstractItemDelegate* innen_;
};

QByteArray ZeilenInhalt(const TCryptStringGrid& g, int r) {
  QByteArray z;
  for (int c = 0; c < g.ColCount(); ++c) {
    z += QByteArray::fromStdString(g.Cell(c, r));
    z += '\x01';
  }
  return z;
}

}  // namespace

// ------------------------------------------------------------ live table

LiveTabelle::LiveTabelle(TCryptStringGrid& grid, TGridModel& model, TGridView& view, QWidget& seite)
    : QObject(&seite),
      grid_(grid),
      model_(model),
      view_(view),
      seite_(seite),
      beobachter_(new DateiBeobachter(this)),
      ausblenden_(new QTimer(this)) {
  setObjectName(QStringLiteral("LiveTabelle"));
  ausblenden_->setSingleShot(true);
  connect(ausblenden_, &QTimer::timeout, this, &LiveTabelle::Markieren);
  uhr_.start();
  connect(beobachter_, &DateiBeobachter::Geaendert, this, &LiveTabelle::Aktualisieren);
  view_.setItemDelegate(new Hervorhebung(*this, model_, view_.itemDelegate(), &view_));
  seite_.installEventFilter(this);
}

void LiveTabelle::SetZusatz(std::function<std::string()> zusatz) { beobachter_->Zusatz = std::move(zusatz); }

void LiveTabelle::Folgen() {
  if (datei_.empty() || !seite_.isVisible()) return;
  if (!beobachter_->Aktiv()) beobachter_->Beobachten(datei_);
}

void LiveTabelle::Geladen(const std::string& datei) {
  datei_ = datei;
  warten_ = false;
  sortSpalte_ = -1;
  hervor_.clear();
  frisch_.clear();
  beobachter_->Anhalten();
  Folgen();
}

void LiveTabelle::Warten(const std::string& datei) {
  Geladen(datei);
  warten_ = true;
}

void LiveTabelle::Umbenannt(const std::string& datei) {
  datei_ = datei;
  beobachter_->Anhalten();
  Folgen();
}

void LiveTabelle::Anhalten() {
  datei_.clear();
  warten_ = false;
  beobachter_->Anhalten();
}

void LiveTabelle::Sortiert(int spalte, bool aufsteigend) {
  sortSpalte_ = spalte;
  sortAuf_ = aufsteigend;
}

bool LiveTabelle::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &seite_) {
    // Only a shown page follows its file; coming back, the frame reads the
    // file afresh anyway.
    if (e->type() == QEvent::Hide) beobachter_->Anhalten();
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, &LiveTabelle::Folgen);
  }
  return QObject::eventFilter(watched, e);
}

void LiveTabelle::Aktualisieren() {
  if (datei_.empty()) return;
  const DateiStand& stand = beobachter_->Stand();
  if (warten_) {
    if (stand.vorhanden && Erschienen) Erschienen();
    return;
  }
  // A file that vanished for a moment (renamed or deleted elsewhere) leaves
  // the table as it is; it is read again when it is back.
  if (!stand.vorhanden) return;

  TCryptStringGrid neu;
  rf::ConfigureTable(neu);
  neu.Filename = datei_;
  try {
    neu.LoadFromFile();
    if (Ergaenzen) Ergaenzen(neu, datei_);
  } catch (const std::exception&) {
    // A file that cannot be read now keeps the table as it was; the next
    // change is read again.
    return;
  }

  QHash<QByteArray, int> bisher;
  for (int r = rf::kFirstStudentRow; r < grid_.RowCount(); ++r)
    if (!grid_.Cell(rf::kColName, r).empty()) ++bisher[ZeilenInhalt(grid_, r)];
  for (int r = 0; r < grid_.RowCount(); ++r)
    for (int c = 0; c < grid_.ColCount(); ++c) grid_.SetCell(c, r, neu.Cell(c, r));
  if (sortSpalte_ >= 0) grid_.Sort(sortSpalte_, sortAuf_);

  for (int r = rf::kFirstStudentRow; r < grid_.RowCount(); ++r) {
    if (grid_.Cell(rf::kColName, r).empty()) continue;
    const QByteArray inhalt = ZeilenInhalt(grid_, r);
    auto it = bisher.find(inhalt);
    if (it != bisher.end() && it.value() > 0) --it.value();
    else frisch_[inhalt] = uhr_.elapsed() + kHervorhebungMs;
  }
  model_.Reload();
  Markieren();
  emit NeuGeladen();
}

void LiveTabelle::Markieren() {
  const qint64 jetzt = uhr_.elapsed();
  qint64 naechstes = -1;
  for (auto it = frisch_.begin(); it != frisch_.end();) {
    if (it.value() <= jetzt) {
      it = frisch_.erase(it);
      continue;
    }
    if (naechstes < 0 || it.value() < naechstes) naechstes = it.value();
    ++it;
  }
  hervor_.clear();
  if (!frisch_.isEmpty())
    for (int r = rf::kFirstStudentRow; r < grid_.RowCount(); ++r)
      if (!grid_.Cell(rf::kColName, r).empty() && frisch_.contains(ZeilenInhalt(grid_, r))) hervor_.insert(r);
  view_.viewport()->update();
  if (naechstes >= 0) ausblenden_->start(static_cast<int>(naechstes - jetzt) + 1);
  else ausblenden_->stop();
}

}  // namespace lq

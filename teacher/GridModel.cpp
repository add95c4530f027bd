/*
 * Presents a TCryptStringGrid through Qt's model/view classes. The model maps the grid's non-fixed
 * cells to items and its fixed row and column to header texts. TGridView shows them read-only,
 * drawn like a string grid. The model holds only a reference to the grid and the shape last shown,
 * so whoever changes the grid must call Reload afterwards. The view must get the model through
 * setModel so that the corner button, which paints cell (0, 0), repaints when the data changes.
 */
#include "teacher/GridModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QStyleOptionHeader>

#include "common/CryptStringGrid.h"
#include "common/Text_qt.h"

namespace lq {

// Records the starting shape, so that the first Reload can tell whether the number of rows or
// columns has changed.
TGridModel::TGridModel(const TCryptStringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {
  rows_ = rowCount();
  cols_ = columnCount();
}

int TGridModel::rowCount(const QModelIndex& parent) const {
  // Fixed rows are headers, not items: a grid of 5 rows with 1 fixed row gives 4 model rows. A
  // grid smaller than its fixed part gives 0, and a valid parent gives 0 because the table is
  // flat.
  return parent.isValid() ? 0 : std::max(0, grid_.RowCount() - grid_.FixedRows);
}

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, grid_.ColCount() - grid_.FixedCols);
}

// Converts model coordinates to grid coordinates: with FixedCols 1, model column 0 is grid column
// 1. TGridView calls GridCol(0) to learn FixedCols.
int TGridModel::GridCol(int modelCol) const { return modelCol + grid_.FixedCols; }
int TGridModel::GridRow(int modelRow) const { return modelRow + grid_.FixedRows; }

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  // Only display text is supplied; every other role gets an empty value and falls back to the
  // view's defaults.
  return ToQ(grid_.Cell(GridCol(index.column()), GridRow(index.row())));
}

QVariant TGridModel::headerData(int section, Qt::Orientation o, int role) const {
  // The name column is narrow; a long name is read whole from its tooltip.
  if (role == Qt::ToolTipRole && o == Qt::Vertical && grid_.FixedCols >= 1)
    return ToQ(grid_.Cell(0, GridRow(section)));
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) {
    // Without a fixed row (or, below, a fixed column) the header shows 1-based section numbers
    // instead of grid text.
    if (grid_.FixedRows < 1) return QString::number(section + 1);
    return ToQ(grid_.Cell(GridCol(section), 0));
  }
  if (grid_.FixedCols < 1) return QString::number(section + 1);
  return ToQ(grid_.Cell(0, GridRow(section)));
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TGridModel::CornerText() const {
  if (grid_.FixedRows < 1 || grid_.FixedCols < 1) return {};
  return ToQ(grid_.Cell(0, 0));
}

void TGridModel::Reload() {
  // Same shape: refresh in place, so column widths the teacher set survive
  // a reload or a sort.
  if (rows_ == rowCount() && cols_ == columnCount()) {
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    return;
  }
  // A changed shape cannot be signalled as a data change, so the model is reset and the new shape
  // is recorded between begin and end.
  beginResetModel();
  rows_ = rowCount();
  cols_ = columnCount();
  endResetModel();
}

namespace {

// Cells as a string grid draws them: the text close to the left edge,
// clipped, never shortened with "...".
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The style draws background, focus and selection with the text cleared; the delegate then
    // draws the text itself, left-aligned, on a single line, clipped and without elision.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    p->save();
    p->setClipRect(opt.rect);
    p->setFont(opt.font);
    p->setPen(opt.palette.color(QPalette::Normal, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                           : QPalette::Text));
    // kCellPadding on each side matches the room that FitFontTo reckons with.
    p->drawText(opt.rect.adjusted(TGridView::kCellPadding, 0, -TGridView::kCellPadding, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p->restore();
  }
};

}  // namespace

TGridView::TGridView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new CellDelegate(this));
  // Together with flags that lack ItemIsEditable, this keeps every cell from being edited.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A read-only table: the arrows move between cells, Tab leaves it.
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // A 4 px minimum lets the teacher shrink columns almost to nothing. Rows stay fixed at the
  // height set by SetRowHeight.
  horizontalHeader()->setMinimumSectionSize(4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setMinimumSectionSize(4);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The first button child of the view is taken as the corner button, and its paint events are
  // redirected to eventFilter.
  corner_ = findChild<QAbstractButton*>();
  if (corner_) corner_->installEventFilter(this);
}

void TGridView::setModel(QAbstractItemModel* m) {
  QTableView::setModel(m);
  if (!m || !corner_) return;
  // The corner shows cell (0, 0), so it is repainted on data changes and model resets. corner_ is
  // the context object of both connections.
  auto repaintCorner = [this] { corner_->update(); };
  connect(m, &QAbstractItemModel::dataChanged, corner_, repaintCorner);
  connect(m, &QAbstractItemModel::modelReset, corner_, repaintCorner);
}

void TGridView::SetGridColumnWidth(int gridCol, int width) {
  auto* m = qobject_cast<TGridModel*>(model());
  // GridCol(0) equals FixedCols. With FixedCols 1, grid column 0 sets the vertical header's width
  // and grid column 3 resizes section 2.
  const int fixedCols = m ? m->GridCol(0) : 0;
  if (gridCol < fixedCols) {
    verticalHeader()->setFixedWidth(width);
    return;
  }
  horizontalHeader()->resizeSection(gridCol - fixedCols, width);
}

int TGridView::GridColumnWidth(int gridCol) const {
  auto* m = qobject_cast<TGridModel*>(model());
  const int fixedCols = m ? m->GridCol(0) : 0;
  if (gridCol < fixedCols) return verticalHeader()->width();
  return horizontalHeader()->sectionSize(gridCol - fixedCols);
}

void TGridView::FitFontTo(const QString& sample, int width) {
  QFont f = font();
  // Room for the sample: a width of 40 leaves 40 - 4 - 1 = 35 px.
  const int room = width - 2 * kCellPadding - 1;
  // A font set in points reports a pixel size of -1, so the real pixel size is taken from
  // QFontInfo first. The loop then shrinks the font 1 px at a time until the sample fits, stopping
  // at 8 px even if it still does not fit.
  if (f.pixelSize() <= 0) f.setPixelSize(QFontInfo(f).pixelSize());
  while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(sample) > room) f.setPixelSize(f.pixelSize() - 1);
  setFont(f);
  horizontalHeader()->setFont(f);
  verticalHeader()->setFont(f);
}

void TGridView::SetRowHeight(int h) {
  verticalHeader()->setDefaultSectionSize(h);
  // The horizontal header stands for the grid's fixed row, so it gets the same height as every
  // other row.
  horizontalHeader()->setFixedHeight(h);
}

bool TGridView::eventFilter(QObject* watched, QEvent* e) {
  auto* corner = qobject_cast<QAbstractButton*>(watched);
  // Paints the corner as a single header section showing the model's corner text in the header
  // font. Returning true keeps the button from painting itself.
  if (corner && e->type() == QEvent::Paint) {
    auto* m = qobject_cast<TGridModel*>(model());
    QPainter p(corner);
    QStyleOptionHeader opt;
    opt.initFrom(corner);
    // Enabled and Active are forced because setCornerButtonEnabled(false) disabled the button;
    // without them the corner would look unlike the live headers.
    opt.state |= QStyle::State_Enabled;
    opt.palette.setCurrentColorGroup(QPalette::Active);
    opt.fontMetrics = horizontalHeader()->fontMetrics();
    p.setFont(horizontalHeader()->font());
    opt.rect = corner->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.orientation = Qt::Horizontal;
    opt.text = m ? m->CornerText() : QString();
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
    return true;
  }
  return QTableView::eventFilter(watched, e);
}

}  // namespace lq

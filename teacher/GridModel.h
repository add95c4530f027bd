#pragma once
// A read-only Qt table model over a TCryptStringGrid, and the table view of
// the results page. The grid's fixed rows and columns become the view's
// headers, so the header row and the name column stay in place while the
// table scrolls; cell (0, 0) is drawn in the view's corner.
#include <QAbstractTableModel>
#include <QTableView>

namespace lq {

class TCryptStringGrid;

class TGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TGridModel(const TCryptStringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text of the top-left fixed cell ("" without fixed cells).
  QString CornerText() const;
  // Grid column / row of a model index.
  int GridCol(int modelCol) const;
  int GridRow(int modelRow) const;

  // The grid changed behind the model (loaded, sorted): show it afresh.
  void Reload();

 private:
  const TCryptStringGrid& grid_;
  int rows_ = 0, cols_ = 0;  // shape last shown
};

// Table view for a TGridModel: draws the model's corner text, cells are not
// editable, columns may be resized by the user.
class TGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TGridView(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* model) override;
  // Width of grid column 0 (the vertical header when the grid has a fixed
  // column) and of the other columns; row height for all rows.
  void SetGridColumnWidth(int gridCol, int width);
  int GridColumnWidth(int gridCol) const;
  void SetRowHeight(int h);
  // Makes the font of cells and headers small enough that `sample` fits a
  // column of `width` pixels (used so that the initial widths show a
  // five-digit total whatever fonts the system has).
  void FitFontTo(const QString& sample, int width);
  // Pixels left and right of a cell's text.
  static constexpr int kCellPadding = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* corner_ = nullptr;
};

}  // namespace lq

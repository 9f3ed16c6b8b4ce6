// frmSummary ("Summary"): how the readings of a readings database went, at a glance. The counts per route
// and the totals (lstSummary: selecting a route highlights its meters on the map), the bar chart of the
// Summary Report (picChart) and the meter map (picMap; left out when no meter has a position), the meters
// it cannot place said beside the buttons. "Save
// &Picture..." writes the chart and the map as one PNG picture, "&Print..." prints that picture (without a
// printer it offers a PDF file), "&Close" closes the window. Its position is remembered ("frmSummary").
#pragma once

#include <QDialog>
#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>

#include "reports/readings_summary.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTableView;

namespace zav {

class MeterMapView;
class SummaryChartView;
class SummaryTableModel;

class frmSummary final : public QDialog {
    Q_OBJECT
  public:
    explicit frmSummary(QWidget* parent = nullptr);
    ~frmSummary() override;

    // Reads the readings database `file` and fills the window. False when it cannot be read or is
    // damaged (the reasons are in the run log).
    bool Load(const std::filesystem::path& file);
    // Load, then show the window modally. False (nothing shown) when the file could not be summarized.
    bool Display(const std::filesystem::path& file);

    const ReadingsSummary& Summary() const { return summary_; }
    QTableView* Table() const { return lstSummary_; }
    SummaryChartView* Chart() const { return picChart_; }
    QScrollArea* ChartArea() const { return fraChart_; }
    MeterMapView* Map() const { return picMap_; }
    QLabel* NoPosition() const { return lblNoPosition_; }
    QPushButton* SaveButton() const { return cmdSave_; }
    QPushButton* PrintButton() const { return cmdPrint_; }
    QPushButton* CloseButton() const { return cmdClose_; }

    // The picture: the file and unit over the chart (left) and the map (right).
    QImage Picture() const;
    // Writes the picture as PNG to `path`; false (said in a message box) when it cannot be written.
    bool SavePicture(const QString& path);
    // Draws the picture on `printer`, as large as the page allows.
    bool PrintPicture(QPrinter& printer);

    // What the user and the system answer; the defaults are the file dialog, the printer list and the
    // print dialog. ChooseFile gets a caption, the suggested file and a filter; "" when cancelled.
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> ChooseFile;
    std::function<bool()> HasPrinter;
    // The printer chosen in the print dialog; none when cancelled.
    std::function<std::unique_ptr<QPrinter>()> ChoosePrinter;

  public slots:
    void done(int result) override;

  private:
    void SaveClicked();
    void PrintClicked();
    void RouteSelected(int row);
    // The window sized to show the table, the chart and the map.
    void FitToContents();

    std::filesystem::path file_;
    ReadingsSummary summary_;
    QLabel* lblFile_;
    SummaryTableModel* model_;
    QTableView* lstSummary_;
    QScrollArea* fraChart_;
    SummaryChartView* picChart_;
    MeterMapView* picMap_;
    QLabel* lblNoPosition_;
    QPushButton* cmdSave_;
    QPushButton* cmdPrint_;
    QPushButton* cmdClose_;
};

}  // namespace zav

/*
 * Builds and runs the Setup dialog over one shared clsExchange object. The constructor builds four
 * tab pages, and each map use's controls go into a UseControls record that is found by use number.
 * It then fills the unit list and copies the exchange settings into the controls, with loading_
 * set so the install-tab handlers do not write back. Apply copies every control into the exchange
 * object through the member pointers SettingsOf picks, saves, and snapshots the control values in
 * applied_; reject compares against that snapshot before asking. The browse and map buttons go
 * through the replaceable ChooseFile and EditMap functions, and the editor's answer refreshes the
 * map lists.
 */
#include "ui/frm_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/frontend.h"
#include "core/home.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "install/palm_users.h"
#include "maps/map_list.h"
#include "ui/accessible_names.h"
#include "ui/frm_map_edit.h"
#include "ui/qt_text.h"
#include "ui/unsaved_changes.h"
#include "ui/window_position.h"

namespace zav {

namespace {

// Serves both as the object name and as the key the window position is restored from in the
// constructor and saved under in done, so both calls must keep using it.
constexpr const char* kWindowName = "frmOptions";
// The order here fixes each use's slot in uses_: route 0, re-read 1, reading 2, orphan 3. UseIndex
// searches this array, and the constructor copies it into uses_.
constexpr int kUses[] = {kMapRoute, kMapReRead, kMapReading, kMapOrphan};
// The smallest window: 6900 by 6060 twips.
constexpr int kMinimumWidth = 6900 / kTwipsPerPixel;
constexpr int kMinimumHeight = 6060 / kTwipsPerPixel;
// The "ZAV Format:" lists: what each line stands for, in list order.
constexpr const char* kFormats[] = {"PDB", "PRC", "VFS"};
// Index for index the same order as kFormats: a combo box index is used directly as a kFormats
// index in LoadControls and Apply, and both loops assume three entries.
constexpr const char* kFormatCaptions[] = {"Palm Database File (PDB)", "Palm Resource File (PRC)",
                                           "Virtual File System (VFS)"};

// The settings of one map use (nullptr where the use has none).
struct UseSettings {
    // Pointers to members, applied to exchange_ with .*, so one loop in LoadControls and Apply
    // serves every use. Those loops test the control (c.source, c.format) rather than the pointer,
    // so a use with a null pointer here must also have a null control.
    std::string ExchangeSettings::*source;
    std::string ExchangeSettings::*destination;
    std::string ExchangeSettings::*map;
    std::string ExchangeSettings::*format;
};

// Any use other than route, re-read and reading falls to the default branch: use 99, or an unknown
// number, gets the orphan settings rather than an error.
UseSettings SettingsOf(int use) {
    using S = ExchangeSettings;
    switch (use) {
        case kMapRoute:
            return {&S::RouteSource, &S::RouteDestination, &S::RouteMap, &S::RouteZAVType};
        case kMapReRead:
            return {&S::ReReadSource, &S::ReReadDestination, &S::ReReadMap, &S::ReReadZAVType};
        case kMapReading:
            return {&S::ReadingSource, &S::ReadingDestination, &S::ReadingMap, nullptr};
        default:
            return {nullptr, &S::OrphanDestination, &S::OrphanMap, nullptr};
    }
}

// Linear search of kUses. An unknown use, such as 5, throws, so every Controls(use) call throws
// for it too.
int UseIndex(int use) {
    for (int i = 0; i < 4; ++i)
        if (kUses[i] == use) return i;
    throw RuntimeError(kErrSubscript);
}

// A chosen file as a setting: inside the home folder relative to it (stored paths resolve against the
// home folder), elsewhere the whole path.
std::string PathForSetting(const std::filesystem::path& home, const std::string& chosen) {
    // lexically_normal works on the text alone: "a/./b/../c" becomes "a/c" without touching the
    // disk.
    const std::filesystem::path file = std::filesystem::path(chosen).lexically_normal();
    const std::filesystem::path base = home.lexically_normal();
    // With no home folder, or with a relative answer, the chosen text is kept as it was.
    if (base.empty() || !file.is_absolute()) return chosen;
    const std::filesystem::path relative = file.lexically_relative(base);
    // Empty means no relative form exists (for example another drive), and a leading ".." means
    // outside home. With home C:/zav, C:/zav/maps/r.zav gives "maps/r.zav", while C:/other/r.zav
    // gives "../other/r.zav", so the original text is returned.
    if (relative.empty() || *relative.begin() == "..") return chosen;
    return relative.string();
}

// A dialog's answer cut at its first NUL, as the platform's dialogs hand names back.
std::string CutAtNul(std::string name) {
    // Without a NUL the name is returned unchanged; "a.zav" followed by a NUL and more bytes
    // becomes "a.zav".
    const std::size_t nul = name.find('\0');
    if (nul != std::string::npos) name.resize(nul);
    return name;
}

// Lines up the first column of several grids: each gets the width of the widest caption among them.
void AlignLabelColumns(std::initializer_list<QGridLayout*> grids) {
    // Only column 0 is measured, and only cells holding a QLabel; other widgets there are skipped.
    int width = 0;
    for (QGridLayout* grid : grids)
        for (int row = 0; row < grid->rowCount(); ++row)
            if (QLayoutItem* item = grid->itemAtPosition(row, 0); item && qobject_cast<QLabel*>(item->widget()))
                width = std::max(width, item->widget()->sizeHint().width());
    // Applied in a second pass, after every grid is measured, so each grid gets the overall
    // maximum.
    for (QGridLayout* grid : grids) grid->setColumnMinimumWidth(0, width);
}

}  // namespace

// Matches the uppercased name against the endings in the order of kZavFileFilter, giving a 1-based
// filter number: "route.Zav" becomes "ROUTE.ZAV" and gives 1, and "x.txt" gives 0.
int ZavFilterIndex(const std::string& fileName) {
    const std::string upper = UCase(fileName);
    const char* endings[] = {".ZAV", ".DAT", ".PRC", ".PDB"};
    for (int i = 0; i < 4; ++i) {
        const std::string_view ending = endings[i];
        // The size test keeps the compare offset from going negative for names shorter than the
        // ending, such as "ZAV".
        if (upper.size() >= ending.size() && upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0)
            return i + 1;
    }
    return 0;
}

frmOptions::frmOptions(clsExchange& exchange, QWidget* parent)
    : QDialog(parent), exchange_(exchange), tbsOptions_(new QTabWidget(this)) {
    setObjectName(kWindowName);
    setWindowTitle("Setup");
    // Must run before the Build calls: they look up controls by use number, and a slot still
    // holding 0 would make UseIndex throw.
    for (int i = 0; i < 4; ++i) uses_[i].use = kUses[i];
    // Default behaviours. Both are public members, so they can be replaced after construction
    // before any button is clicked.
    ChooseFile = [this](const FileDialogRequest& request) { return RunFileDialog(this, request); };
    EditMap = [this](int use, const std::string& name, const std::string& extension) {
        frmMapEdit editor(exchange_.HomeFolder, this);
        return editor.Display(use, name, extension);
    };

    tbsOptions_->setObjectName("tbsOptions");
    tbsOptions_->setAccessibleName("Setup");
    tbsOptions_->tabBar()->setAccessibleName("Setup");
    // Tab order is array order, so SelectedTab reports Route as 1 through Installation as 4. The
    // page builders run while the array is initialized, filling uses_ in this order.
    const struct {
        QWidget* page;
        const char* caption;
        const char* tooltip;
    } tabs[] = {
        {BuildConversionPage(kMapRoute, "Route Source:"), "&Route Conversion", "Specify Source for Creating ZAV file"},
        {BuildConversionPage(kMapReRead, "Re-Read Source:"), "R&e-Read Conversion",
         "Input Transponder IDs for Re-Reads"},
        {BuildReadingPage(), "Rea&ding Conversion", "Specify Conversions for Meter Readings"},
        {BuildInstallPage(), "PRC/PDB &Installation", "Handling of PRC/PDB files"},
    };
    for (const auto& tab : tabs) {
        const int index = tbsOptions_->addTab(tab.page, tab.caption);
        tbsOptions_->setTabToolTip(index, tab.tooltip);
    }
    BuildButtons();
    NameButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdApply_}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // Ctrl+Tab shows the next tab, from the last the first; Ctrl+Shift+Tab the one before.
    auto step = [this](int by) {
        // Adding count before the modulo keeps the index non-negative when stepping back: from tab
        // 0 with four tabs, (0 - 1 + 4) % 4 = 3, the last tab.
        tbsOptions_->setCurrentIndex((tbsOptions_->currentIndex() + by + tbsOptions_->count()) % tbsOptions_->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [step] { step(1); });
    // With Shift held, Tab arrives as Key_Backtab, so the sequence names Backtab rather than Tab.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated, this,
            [step] { step(-1); });

    // LoadControls' setChecked and setCurrentRow fire the install-tab handlers; this flag keeps
    // them from writing the loaded values back into exchange_.
    loading_ = true;
    tbsOptions_->setUsesScrollButtons(false);  // every tab's caption stays readable
    // First pass, so the initial resize and centring use a size the controls fit in.
    UpdateMinimumSize();
    resize(sizeHint().expandedTo(minimumSize()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    RestoreWindowPosition(*this, kWindowName);
    FillUnits();
    LoadControls();
    tbsOptions_->setCurrentIndex(0);
    // Set here rather than left to the toggled handler, because setChecked(false) on an already
    // unchecked box emits nothing and the frame would stay visible.
    fraOrphans_->setVisible(chkOrphanConvert_->isChecked());
    // Recomputed because the orphan frame may now be hidden, and a hidden frame no longer counts
    // toward the minimum.
    UpdateMinimumSize();
    loading_ = false;
    // Snapshot taken after loading, so HasUnsavedChanges starts false.
    applied_ = ControlValues(this);
}

const frmOptions::UseControls& frmOptions::Controls(int use) const { return uses_[UseIndex(use)]; }
frmOptions::UseControls& frmOptions::Controls(int use) { return uses_[UseIndex(use)]; }

int frmOptions::SelectedTab() const { return tbsOptions_->currentIndex() + 1; }

void frmOptions::AddFileRow(QGridLayout* grid, int row, const char* caption, QLineEdit*& box, QPushButton*& browse,
                            const char* name, const char* browseCaption) {
    auto* label = new QLabel(caption);
    box = new QLineEdit;
    // The name is appended to fixed prefixes: "Source1" gives "txtSource1" and "cmdBrowseSource1".
    box->setObjectName(QString("txt") + name);
    browse = new QPushButton(browseCaption);
    browse->setObjectName(QString("cmdBrowse") + name);
    SetBuddy(label, box);
    grid->addWidget(label, row, 0);
    // The text box spans columns 1 and 2 and the browse button sits in 3, lining up with the map
    // row's combo and two buttons.
    grid->addWidget(box, row, 1, 1, 2);
    grid->addWidget(browse, row, 3);
}

void frmOptions::AddMapRow(QGridLayout* grid, int row, UseControls& c, const char* editCaption,
                           const char* newCaption) {
    // Object names carry the use number, for example "cboMap99" for the orphan list.
    const QString n = QString::number(c.use);
    auto* label = new QLabel("Mapping:");
    c.map = new QComboBox;
    c.map->setObjectName("cboMap" + n);
    c.map->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo box is sized for 16 characters rather than the longest map name, so long names do
    // not widen the page.
    c.map->setMinimumContentsLength(16);
    SetBuddy(label, c.map);
    c.editMap = new QPushButton(editCaption);
    c.editMap->setObjectName("cmdEditMap" + n);
    c.newMap = new QPushButton(newCaption);
    c.newMap->setObjectName("cmdNewMap" + n);
    grid->addWidget(label, row, 0);
    grid->addWidget(c.map, row, 1);
    grid->addWidget(c.editMap, row, 2);
    grid->addWidget(c.newMap, row, 3);
    // Connects the browse buttons as well, so the file rows must be added before this call:
    // browseDestination must already exist.
    ConnectMapControls(c);
}

void frmOptions::ConnectMapControls(UseControls& c) {
    const int use = c.use;
    QPushButton* edit = c.editMap;
    // The edit button stays enabled only while a map is selected; index -1, after clear or when no
    // name matches, disables it.
    connect(c.map, &QComboBox::currentIndexChanged, edit, [edit](int index) { edit->setEnabled(index >= 0); });
    // Captures the use number by value, so the handlers do not depend on the UseControls record.
    connect(c.editMap, &QPushButton::clicked, this, [this, use] { OpenEditor(use, false); });
    connect(c.newMap, &QPushButton::clicked, this, [this, use] { OpenEditor(use, true); });
    if (c.browseSource) connect(c.browseSource, &QPushButton::clicked, this, [this, use] { BrowseSource(use); });
    connect(c.browseDestination, &QPushButton::clicked, this, [this, use] { BrowseDestination(use); });
}

QWidget* frmOptions::BuildConversionPage(int use, const char* sourceCaption) {
    UseControls& c = Controls(use);
    const QString n = QString::number(use);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    AddFileRow(grid, 0, sourceCaption, c.source, c.browseSource, qPrintable("Source" + n), "&Browse ...");
    AddFileRow(grid, 1, "Destination ZAV:", c.destination, c.browseDestination, qPrintable("Destination" + n),
               "Bro&wse ...");
    auto* formatLabel = new QLabel("ZAV Format:");
    c.format = new QComboBox;
    c.format->setObjectName("cboFormat" + n);
    for (const char* caption : kFormatCaptions) c.format->addItem(caption);
    // No format is selected until LoadControls finds a match; if none is ever chosen, Apply leaves
    // the stored format unchanged.
    c.format->setCurrentIndex(-1);
    SetBuddy(formatLabel, c.format);
    grid->addWidget(formatLabel, 2, 0);
    grid->addWidget(c.format, 2, 1);
    AddMapRow(grid, 3, c);
    grid->setColumnStretch(1, 1);
    // An empty stretching row 4 keeps the four rows together at the top of the page.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* frmOptions::BuildReadingPage() {
    // The reading and orphan uses share this one page, each in its own frame.
    UseControls& reading = Controls(kMapReading);
    UseControls& orphan = Controls(kMapOrphan);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* fraReadings = new QGroupBox("Readings");
    fraReadings->setObjectName("fraReadings");
    auto* readings = new QGridLayout(fraReadings);
    // The literal suffixes 3 and 99 match the reading and orphan use numbers that other object
    // names carry.
    AddFileRow(readings, 0, "Source ZAV:", reading.source, reading.browseSource, "Source3", "&Browse ...");
    AddFileRow(readings, 1, "Destination File:", reading.destination, reading.browseDestination, "Destination3",
               "Bro&wse ...");
    AddMapRow(readings, 2, reading);
    readings->setColumnStretch(1, 1);
    layout->addWidget(fraReadings);

    chkAutoReRead_ = new QCheckBox("&Generate Re-Read file for Exceptions");
    chkAutoReRead_->setObjectName("chkAutoReRead");
    chkOrphanConvert_ = new QCheckBox("Write Orp&hans to File");
    chkOrphanConvert_->setObjectName("chkOrphanConvert");
    layout->addWidget(chkAutoReRead_);
    layout->addWidget(chkOrphanConvert_);

    fraOrphans_ = new QGroupBox("Orphans");
    fraOrphans_->setObjectName("fraOrphans");
    auto* orphans = new QGridLayout(fraOrphans_);
    optReplace_ = new QRadioButton("Replace &file each time readings are processed (may lose data)");
    optReplace_->setObjectName("optOrphanReplace");
    optAppend_ = new QRadioButton("Create or append to file (continues to grow &until deleted)");
    optAppend_->setObjectName("optOrphanAppend");
    orphans->addWidget(optReplace_, 0, 0, 1, 4);
    orphans->addWidget(optAppend_, 1, 0, 1, 4);
    AddFileRow(orphans, 2, "Destination File:", orphan.destination, orphan.browseDestination, "Destination99",
               "Brow&se ...");
    // Different mnemonics from the reading frame's map buttons because both sit on this page.
    AddMapRow(orphans, 3, orphan, "Edit &Map", "New Ma&p");
    orphans->setColumnStretch(1, 1);
    layout->addWidget(fraOrphans_);
    layout->addStretch(1);
    AlignLabelColumns({readings, orphans});

    // Hiding the frame changes what the layout needs, so the minimum size is recomputed each time.
    connect(chkOrphanConvert_, &QCheckBox::toggled, this, [this](bool on) {
        fraOrphans_->setVisible(on);
        UpdateMinimumSize();
    });
    return page;
}

QWidget* frmOptions::BuildInstallPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    optInstall_ = new QRadioButton("Install the PRC/PDB ready for &hotsync.");
    optInstall_->setObjectName("optInstall");
    optInstall_->setToolTip("Copy the created route file to the install directory for a handheld unit.");
    lstUnits_ = new QListWidget;
    lstUnits_->setObjectName("lstUnits");
    lstUnits_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstUnits_->setAccessibleName(PlainCaption(optInstall_->text()));
    chkPrompt_ = new QCheckBox("&Prompt during Route ZAV Creation");
    chkPrompt_->setObjectName("chkPrompt");
    chkPrompt_->setToolTip("If checked, the choice of the Destination Handheld is made during Route ZAV creation.");
    chkLeave_ = new QCheckBox("&Keep copy in destination folder.");
    chkLeave_->setObjectName("chkLeave");
    chkLeave_->setToolTip("Check to leave copy of Route ZAV file in destination.");
    optJustWrite_ = new QRadioButton("&Just write the PRC/PDB file.");
    optJustWrite_->setObjectName("optJustWrite");
    optJustWrite_->setToolTip(
        "The file is left in the destination directory.  You must manually install it onto a handheld.");

    // The unit list and the two check boxes belong to the install option: indented under it.
    auto* indented = new QVBoxLayout;
    // Indents the unit list and the two check boxes 24 pixels under the install option.
    indented->setContentsMargins(24, 0, 0, 0);
    indented->addWidget(lstUnits_, 1);
    indented->addWidget(chkPrompt_);
    indented->addWidget(chkLeave_);
    layout->addWidget(optInstall_);
    layout->addLayout(indented, 1);
    layout->addWidget(optJustWrite_);

    // These handlers write straight into exchange_ outside loading, using -1 for on and 0 for off,
    // before any Apply; the control state is updated first.
    connect(optInstall_, &QRadioButton::toggled, this, [this](bool on) {
        UpdateInstallControls();
        if (!loading_) exchange_.AutoInstall = on ? -1 : 0;
    });
    connect(chkPrompt_, &QCheckBox::toggled, this, [this](bool on) {
        UpdateInstallControls();
        if (!loading_) exchange_.AutoInstallPrompt = on ? -1 : 0;
    });
    connect(chkLeave_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) exchange_.AutoInstallLeave = on ? -1 : 0;
    });
    connect(lstUnits_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = lstUnits_->selectedItems();
        // An empty selection leaves AutoInstallUnit as it was here, whereas Apply writes an empty
        // name for it.
        if (!loading_ && !chosen.isEmpty()) exchange_.AutoInstallUnit = FromQt(chosen.front()->text());
    });
    return page;
}

void frmOptions::BuildButtons() {
    cmdOK_ = new QPushButton("&OK", this);
    cmdOK_->setObjectName("cmdOK");
    // As the default button, Enter in the dialog triggers OK.
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton("&Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdApply_ = new QPushButton("&Apply", this);
    cmdApply_->setObjectName("cmdApply");
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        if (Apply()) accept();  // a failed save keeps the window open with what was typed
    });
    // Calls the base reject directly, bypassing the unsaved-changes question in
    // frmOptions::reject.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { QDialog::reject(); });  // an explicit discard
    // Apply's result is ignored here; on failure the button simply stays enabled.
    connect(cmdApply_, &QPushButton::clicked, this, &frmOptions::Apply);
}

void frmOptions::FillUnits() {
    // Names are added one at a time, so an exception keeps the ones already added; the message is
    // shown and the window still opens.
    try {
        const HotSyncDesktop desktop(exchange_.HomeFolder);
        const clsPalmUsers users(desktop);
        for (const std::string& name : users.Names()) lstUnits_->addItem(ToQt(name));
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage(e.Description(), "Error");
    } catch (const std::exception& e) {
        CurrentFrontend().ShowMessage(e.what(), "Error");
    }
}

void frmOptions::LoadControls() {
    for (const UseControls& c : uses_) {
        const UseSettings s = SettingsOf(c.use);
        if (c.source) c.source->setText(ToQt(exchange_.*s.source));
        c.destination->setText(ToQt(exchange_.*s.destination));
        if (c.format) {
            // An exact, case-sensitive comparison; with no match the index stays at -1 from
            // construction.
            for (int i = 0; i < 3; ++i)
                if (exchange_.*s.format == kFormats[i]) c.format->setCurrentIndex(i);
        }
    }
    chkAutoReRead_->setChecked(exchange_.AutoReRead != 0);
    chkOrphanConvert_->setChecked(exchange_.OrphanConvert != 0);
    (exchange_.OrphanReplace != 0 ? optReplace_ : optAppend_)->setChecked(true);
    (exchange_.AutoInstall != 0 ? optInstall_ : optJustWrite_)->setChecked(true);
    chkLeave_->setChecked(exchange_.AutoInstallLeave != 0);
    chkPrompt_->setChecked(exchange_.AutoInstallPrompt != 0);
    // Cleared first so no stale row stays selected when the stored unit is not in the list.
    lstUnits_->clearSelection();
    lstUnits_->setCurrentRow(-1);
    const QString unit = ToQt(exchange_.AutoInstallUnit);
    for (int row = 0; row < lstUnits_->count(); ++row) {
        if (lstUnits_->item(row)->text() == unit) {  // the exact name only
            // In single-selection mode setting the current row also selects it, which Apply reads
            // through selectedItems.
            lstUnits_->setCurrentRow(row);
            break;
        }
    }
    // Map lists are filled last, each selecting its stored name.
    for (const UseControls& c : uses_) FillMapBox(c.use, exchange_.*SettingsOf(c.use).map);
    UpdateInstallControls();
}

void frmOptions::FillMapBox(int use, const std::string& wanted) {
    QComboBox* box = Controls(use).map;
    box->clear();
    int select = -1;
    for (const std::string& name : ListMapNames(exchange_.HomeFolder, use)) {
        // The first case-insensitive match wins and later duplicates are ignored: with names
        // "Route" and "route" and wanted "ROUTE", index 0 is chosen.
        if (select < 0 && EqualsNoCase(name, wanted)) select = box->count();
        box->addItem(ToQt(name));
    }
    box->setCurrentIndex(select);
    // Set directly so the button is right even when the index does not change and no signal fires.
    Controls(use).editMap->setEnabled(select >= 0);
}

void frmOptions::UpdateInstallControls() {
    const bool install = optInstall_->isChecked();
    chkPrompt_->setEnabled(install);
    chkLeave_->setEnabled(install);
    // The list is disabled while prompting is on, since the unit is then chosen during Route ZAV
    // creation.
    lstUnits_->setEnabled(install && !chkPrompt_->isChecked());
}

bool frmOptions::Apply() {
    for (const UseControls& c : uses_) {
        const UseSettings s = SettingsOf(c.use);
        if (c.source) exchange_.*s.source = FromQt(c.source->text());
        exchange_.*s.destination = FromQt(c.destination->text());
        // With nothing selected currentText is empty, so an empty map name is stored.
        exchange_.*s.map = FromQt(c.map->currentText());
        // The stored format is overwritten only when a format is selected.
        if (c.format && c.format->currentIndex() >= 0) exchange_.*s.format = kFormats[c.format->currentIndex()];
    }
    exchange_.SetAutoReRead(chkAutoReRead_->isChecked() ? 1 : 0);
    exchange_.OrphanConvert = chkOrphanConvert_->isChecked() ? 1 : 0;
    exchange_.OrphanReplace = optReplace_->isChecked() ? 1 : 0;
    // The install flags are written as -1 or 0, while the orphan flags above use 1 or 0.
    exchange_.AutoInstall = optInstall_->isChecked() ? -1 : 0;
    exchange_.AutoInstallLeave = chkLeave_->isChecked() ? -1 : 0;
    exchange_.AutoInstallPrompt = chkPrompt_->isChecked() ? -1 : 0;
    const QList<QListWidgetItem*> chosen = lstUnits_->selectedItems();
    exchange_.AutoInstallUnit = chosen.isEmpty() ? std::string() : FromQt(chosen.front()->text());
    if (!exchange_.SaveSettings()) return false;  // the message names the reason; "Apply" stays enabled
    cmdApply_->setEnabled(false);                 // for as long as the window is open
    // The snapshot moves only after a successful save, so a failed save keeps HasUnsavedChanges
    // true.
    applied_ = ControlValues(this);
    return true;
}

bool frmOptions::HasUnsavedChanges() const { return ControlValues(this) != applied_; }

void frmOptions::reject() {
    // The save choice clicks OK, which closes only if Apply succeeds. A false answer from
    // MayCloseDroppingChanges keeps the window open.
    if (HasUnsavedChanges() && !MayCloseDroppingChanges(this, "the setup", [this] { cmdOK_->click(); })) return;
    QDialog::reject();
}

void frmOptions::BrowseSource(int use) {
    const UseControls& c = Controls(use);
    const std::string current = FromQt(c.source->text());
    FileDialogRequest request;
    request.title = clsExchange::TypeDescr(use);
    request.defaultExtension = clsExchange::DefaultFileExtension(use);
    // Only the reading source offers the ZAV filter list; route and re-read sources browse all
    // files with filter 0.
    request.filter = use == kMapReading ? kZavFileFilter : kAllFilesFilter;
    request.filterIndex = use == kMapReading ? ZavFilterIndex(current) : 0;
    // A blank or whitespace-only box gives no initial file; otherwise a relative setting is
    // resolved against the home folder.
    request.initialFile =
        Trim(current).empty() ? std::string() : ResolveAgainst(exchange_.HomeFolder, current).string();
    request.initialFolder = exchange_.HomeFolder.string();
    const std::string chosen = CutAtNul(ChooseFile(request));
    // An empty answer, meaning cancel, leaves the box untouched; otherwise the text is stored
    // relative to home when inside it.
    if (!chosen.empty()) c.source->setText(ToQt(PathForSetting(exchange_.HomeFolder, chosen)));
}

void frmOptions::BrowseDestination(int use) {
    const UseControls& c = Controls(use);
    const std::string current = FromQt(c.destination->text());
    // Route and re-read destinations are ZAV files, so they get the ZAV filters and a filter index
    // from the current name.
    const bool zav = use == kMapRoute || use == kMapReRead;
    FileDialogRequest request;
    request.save = true;
    request.title = clsExchange::TypeDescr(use);
    request.defaultExtension = clsExchange::DefaultFileExtension(use);
    request.filter = zav ? kZavFileFilter : kAllFilesFilter;
    request.filterIndex = zav ? ZavFilterIndex(current) : 0;
    request.initialFile =
        Trim(current).empty() ? std::string() : ResolveAgainst(exchange_.HomeFolder, current).string();
    request.initialFolder = exchange_.HomeFolder.string();
    const std::string chosen = CutAtNul(ChooseFile(request));
    if (!chosen.empty()) c.destination->setText(ToQt(PathForSetting(exchange_.HomeFolder, chosen)));
}

void frmOptions::OpenEditor(int use, bool newMap) {
    QComboBox* box = Controls(use).map;
    const std::string name = newMap ? std::string() : FromQt(box->currentText());
    const std::string result = EditMap(use, name, clsExchange::MapExtension(use));
    std::string select;
    // A deleted map refills the list with nothing selected, which also disables the edit button.
    if (result == kMapDeleted) {
        select.clear();
    } else if (!result.empty() && (newMap || result != name)) {
        select = result;
    } else {
        return;  // nothing saved under a new name, nothing deleted: the list stays as it was
    }
    FillMapBox(use, select);
    // Route and re-read maps share their files: the other list learns of the change too, keeping its choice.
    if (use == kMapRoute || use == kMapReRead) {
        const int other = use == kMapRoute ? kMapReRead : kMapRoute;
        // Reselects the other list's current name; if that map was just deleted no name matches,
        // and its selection becomes -1.
        FillMapBox(other, FromQt(Controls(other).map->currentText()));
    }
}

void frmOptions::UpdateMinimumSize() {
    // Activating first makes totalMinimumSize reflect the current visibility of the orphan frame.
    layout()->activate();
    // expandedTo takes the larger value in each dimension, so the twip-based floor and the
    // layout's needs both hold.
    setMinimumSize(layout()->totalMinimumSize().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
}

void frmOptions::Display() { exec(); }

void frmOptions::done(int result) {
    // OK, Cancel, Escape and the close box all end in done, so the position is saved on every
    // close.
    SaveWindowPosition(*this, kWindowName);
    QDialog::done(result);
}

}  // namespace zav

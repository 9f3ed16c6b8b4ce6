/*
 * Finds, loads and shows the Markdown user guide in a help window that is not modal. GuideSource
 * picks an installed file, a repository copy or the built-in resource. The constructor reads that
 * source into a QTextBrowser and shows a plain-text error instead when it cannot. ShowChapter
 * scrolls to a heading that HeadingBlock finds, and TopHeading reports the last heading at or
 * above the top of the view. ShowGuide reuses the parent's direct child named frmHelp, so repeated
 * calls bring up the same window.
 */
#include "ui/frm_help.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/program_files.h"

namespace zav {

namespace {

// The heading whose text is `text` (invalid when the guide has none).
QTextBlock HeadingBlock(QTextDocument& doc, const QString& text) {
    // Walks every block; only heading blocks count, and the first one whose trimmed text equals
    // `text` exactly wins.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0 && b.text().trimmed() == text) return b;
    return {};
}

}  // namespace

QString GuideSource() {
    const std::filesystem::path folder = ProgramFolder();
    if (!folder.empty()) {
        // Installed: bin/ or libexec/zavdepot/ beside share/doc/zavdepot/.
        for (const char* up : {"..", "../.."}) {
            // For example, a folder of /usr/bin with ".." gives
            // /usr/bin/../share/doc/zavdepot/guide.md, which is returned normalized as
            // /usr/share/doc/zavdepot/guide.md.
            const std::filesystem::path guide = folder / up / "share/doc/zavdepot/guide.md";
            if (std::filesystem::is_regular_file(guide)) return QFile::decodeName(guide.lexically_normal().c_str());
        }
        // A build folder of the repository.
        const std::filesystem::path build = ZAVDEPOT_BINARY_DIR;
        // The two paths are compared component by component, and reaching build.end() means the
        // program's folder lies inside the build folder. For example, a build folder of /w/build
        // matches a program folder of /w/build/src but not one of /w/buildx.
        const auto [end, _] = std::mismatch(build.begin(), build.end(), folder.begin(), folder.end());
        if (end == build.end() && std::filesystem::is_regular_file(ZAVDEPOT_SOURCE_GUIDE))
            return QStringLiteral(ZAVDEPOT_SOURCE_GUIDE);
    }
    // Also the result when the program's folder is unknown.
    return QStringLiteral(":/guide.md");
}

frmHelp::frmHelp(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName("frmHelp");
    setWindowTitle("ZavDepot Help");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    browser_->setObjectName("txtGuide");
    browser_->setAccessibleName("User guide");
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    QFile file(GuideSource());
    // When the file cannot be opened, the window shows its name and Qt's error text instead of the
    // guide.
    if (file.open(QIODevice::ReadOnly))
        browser_->setMarkdown(QString::fromUtf8(file.readAll()));
    else
        browser_->setPlainText("The user guide could not be read: " + file.fileName() + ": " + file.errorString());
    resize(720, 640);
}

void frmHelp::ShowChapter(GuideChapter chapter) {
    // top stays 0 for the Start chapter, and also when the Maps heading is not found, so the view
    // then opens at the beginning.
    int top = 0;
    if (chapter == GuideChapter::Maps) {
        const QTextBlock block = HeadingBlock(*browser_->document(), kMapsChapter);
        if (block.isValid()) {
            QTextCursor cursor(block);
            browser_->setTextCursor(cursor);
            // Moving the cursor only scrolls far enough to bring the block into view. Setting the
            // scroll value to the block's layout top puts the heading at the top of the window.
            top = static_cast<int>(browser_->document()->documentLayout()->blockBoundingRect(block).top());
        }
    } else {
        browser_->moveCursor(QTextCursor::Start);
    }
    browser_->verticalScrollBar()->setValue(top);
}

QString frmHelp::TopHeading() const {
    const int y = browser_->verticalScrollBar()->value();
    QString heading;
    for (QTextBlock b = browser_->document()->begin(); b.isValid(); b = b.next()) {
        const double top = browser_->document()->documentLayout()->blockBoundingRect(b).top();
        // The first block lies documentMargin below the layout top even when the view is scrolled
        // to 0, so that margin plus one pixel is allowed. The last heading reached before the
        // first block below the view's top is the result.
        if (top > y + browser_->document()->documentMargin() + 1) break;
        if (b.blockFormat().headingLevel() > 0) heading = b.text().trimmed();
    }
    return heading;
}

frmHelp* ShowGuide(QWidget* parent, GuideChapter chapter) {
    // Only a direct child named frmHelp is reused; with no parent, every call makes a new window.
    auto* window = parent ? parent->findChild<frmHelp*>("frmHelp", Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) window = new frmHelp(parent);
    window->show();
    window->raise();
    window->activateWindow();
    window->ShowChapter(chapter);
    return window;
}

}  // namespace zav

// The shell controls: thumbnails from the cache or the file, the folder tree, the address
// box, the folder bar and the shell list.

#include "shell/TAddressBox.h"
#include "shell/TShellFolderToolbar.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"
#include "shell/TThumbnailLoader.h"
#include "TestWaits.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Writes a PNG of the given size filled with one color, creating any missing parent folders so
// nested cache paths work. When mtime is non-empty, it is stored as the "Thumb::MTime" text key,
// which the thumbnail rows use to make a cache entry match or miss its source file.
void saveImage(const QString &path, const QSize &size, Qt::GlobalColor color,
               const QString &mtime = QString())
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    if (!mtime.isEmpty())
        image.setText(QStringLiteral("Thumb::MTime"), mtime);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void thumbnails_data();
    void thumbnails();
    void thumbnailsArriveLater();
    void treeBrowsesTo();
    void treeReportsOnlyUserChoices();
    void treeFollowsTheDisk();
    void addressBoxEntries_data();
    void addressBoxEntries();
    void folderBarTakesDroppedFolders();
    void shellListOpensFolders();

private:
    QString path(const QString &relative) const { return QDir(m_dir->path()).filePath(relative); }

    // Created once for the whole run and made the cache home in initTestCase, so cache entries
    // written by earlier rows stay here until removed.
    QTemporaryDir m_cache;
    // Replaced in every init, so each test function and each data row gets a fresh tree; replacing
    // it destroys the old QTemporaryDir, which removes its files by default.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestShell::initTestCase()
{
    QVERIFY(m_cache.isValid());
    // Set before any loader runs; the prefix check in thumbnails expects CacheFileFor to place
    // entries under this folder's thumbnails/normal.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
}

// Runs before every test function and before every data row.
void TestShell::init()
{
    // root/ a/ a1/  b/  .hidden/  notes.txt
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("a/a1")));
    QVERIFY(root.mkpath(QStringLiteral("b")));
    QVERIFY(root.mkpath(QStringLiteral(".hidden")));
    QFile notes(path(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
}

// The expected size follows from fitting the source into 128x128 while keeping its ratio: 400x200
// becomes 128x64 and 40x30 is not enlarged. Red means the 128x128 cache entry was used; blue means
// the file was read.
void TestShell::thumbnails_data()
{
    QTest::addColumn<QString>("cache"); // "none", "current" or "stale"
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("read and scaled") << "none" << "photo.png" << QSize(128, 64) << qRgb(0, 0, 255);
    QTest::newRow("small stays small") << "none" << "icon.png" << QSize(40, 30) << qRgb(0, 0, 255);
    QTest::newRow("from the cache") << "current" << "photo.png" << QSize(128, 128) << qRgb(255, 0, 0);
    QTest::newRow("stale cache") << "stale" << "photo.png" << QSize(128, 64) << qRgb(0, 0, 255);
    // An empty expected size means no thumbnail at all, and CanThumbnail must be false.
    QTest::newRow("no picture") << "none" << "notes.txt" << QSize() << QRgb(0);
}

void TestShell::thumbnails()
{
    QFETCH(QString, cache);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QRgb, color);
    const QString filePath = path(file);
    // Only the two picture names get files; notes.txt already holds text from init.
    if (file == QLatin1String("photo.png"))
        saveImage(filePath, QSize(400, 200), Qt::blue);
    else if (file == QLatin1String("icon.png"))
        saveImage(filePath, QSize(40, 30), Qt::blue);
    // The entry is removed first because m_cache outlives each row, and an entry left by an
    // earlier row would otherwise be picked up.
    const QString cached = TThumbnailLoader::CacheFileFor(filePath, QSize(128, 128));
    QVERIFY(cached.startsWith(m_cache.path() + QStringLiteral("/thumbnails/normal/")));
    QFile::remove(cached);
    if (cache != QLatin1String("none")) {
        // Seconds since the epoch, as stored in the entry. The stale row writes mtime - 100 so the
        // stamps differ and the loader must read the file, giving blue at 128x64.
        const qint64 mtime = QFileInfo(filePath).lastModified().toSecsSinceEpoch();
        saveImage(cached, QSize(128, 128), Qt::red,
                  QString::number(cache == QLatin1String("current") ? mtime : mtime - 100));
    }

    QCOMPARE(TThumbnailLoader::CanThumbnail(filePath), !size.isEmpty());
    const QImage thumbnail = TThumbnailLoader::LoadThumbnail(filePath, QSize(128, 128));
    if (size.isEmpty()) {
        QVERIFY(thumbnail.isNull());
        return;
    }
    QCOMPARE(thumbnail.size(), size);
    // The center pixel tells the source apart: red from the cache, blue from the file.
    QCOMPARE(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2), color);
}

void TestShell::thumbnailsArriveLater()
{
    // Square, so the thumbnail is expected at 128x128 exactly.
    saveImage(path(QStringLiteral("photo.png")), QSize(300, 300), Qt::green);
    TThumbnailLoader loader;
    QSignalSpy loaded(&loader, &TThumbnailLoader::Loaded);
    loader.Request(path(QStringLiteral("photo.png")), QSize(128, 128));
    loader.Request(path(QStringLiteral("photo.png")), QSize(128, 128)); // queued once
    // Checked straight after the requests, so a signal emitted synchronously inside Request would
    // fail here.
    QCOMPARE(loaded.size(), 0); // made on a worker, never inside the request
    QVERIFY(loaded.wait(kSlowMachineWait));
    // Gives a second, duplicate signal time to arrive before the count is checked against one.
    QTest::qWait(50);
    QCOMPARE(loaded.size(), 1);
    // The signal carries the file path first and the image second.
    QCOMPARE(loaded.at(0).at(0).toString(), path(QStringLiteral("photo.png")));
    QCOMPARE(loaded.at(0).at(1).value<QImage>().size(), QSize(128, 128));
}

void TestShell::treeBrowsesTo()
{
    TShellTreeView tree;
    tree.RootAtFolder(m_dir->path());
    QCOMPARE(tree.TopFolders(), QStringList{m_dir->path()});

    // Browsing to a/a1 expands every folder above it.
    tree.BrowseTo(path(QStringLiteral("a/a1")));
    QCOMPARE(tree.SelectedPath(), path(QStringLiteral("a/a1")));
    QTreeWidgetItem *top = tree.topLevelItem(0);
    QVERIFY(top->isExpanded());
    QStringList names;
    for (int i = 0; i < top->childCount(); ++i)
        names << top->child(i)->text(0);
    // notes.txt is absent as well, since only folders become nodes.
    QCOMPARE(names, (QStringList{"a", "b"})); // hidden folders are not listed

    // Going elsewhere closes the old path first.
    tree.BrowseTo(path(QStringLiteral("b")));
    QCOMPARE(tree.SelectedPath(), path(QStringLiteral("b")));
    // Child 0 is "a", which was expanded on the way to a/a1.
    QVERIFY(!top->child(0)->isExpanded());

    // A hidden folder still gets its node when the user goes there.
    tree.BrowseTo(path(QStringLiteral(".hidden")));
    QCOMPARE(tree.SelectedPath(), path(QStringLiteral(".hidden")));

    // "/" lies above the single top folder, so nothing can be selected.
    tree.BrowseTo(QStringLiteral("/"));
    QVERIFY(tree.SelectedPath().isEmpty()); // above the tree's top

    tree.RootAtPlaces();
    QVERIFY(!tree.IsRootedAtFolder());
    // After RootAtPlaces, the home folder is expected as the first top item, and the fixture
    // folder must still be reachable from the places.
    QCOMPARE(tree.TopFolders().value(0), QDir::homePath());
    tree.BrowseTo(path(QStringLiteral("a")));
    QCOMPARE(tree.SelectedPath(), path(QStringLiteral("a")));
    // Reading the places again changes nothing while they stay the same.
    QTreeWidgetItem *selected = tree.currentItem();
    // With unchanged places, the same item object must stay current and its parent stay expanded.
    tree.RefreshPlaces();
    QCOMPARE(tree.currentItem(), selected);
    QVERIFY(selected->parent()->isExpanded());
}

void TestShell::treeReportsOnlyUserChoices()
{
    TShellTreeView tree;
    tree.RootAtFolder(m_dir->path());
    QSignalSpy selected(&tree, &TShellTreeView::FolderSelected);
    tree.BrowseTo(path(QStringLiteral("a")));
    // BrowseTo selects without emitting FolderSelected.
    QCOMPARE(selected.size(), 0);
    // Child 1 is "b" in the sorted child list.
    tree.setCurrentItem(tree.topLevelItem(0)->child(1)); // as a click does
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), path(QStringLiteral("b")));
}

void TestShell::treeFollowsTheDisk()
{
    TShellTreeView tree;
    tree.RootAtFolder(m_dir->path());
    tree.BrowseTo(path(QStringLiteral("b")));
    QTreeWidgetItem *top = tree.topLevelItem(0);
    // Reads the children on every call, so the QTRY macros below see the tree as it changes.
    auto names = [top] {
        QStringList list;
        for (int i = 0; i < top->childCount(); ++i)
            list << top->child(i)->text(0);
        return list;
    };
    QCOMPARE(names(), (QStringList{"a", "b"}));

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("ab")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("報告書")));
    // Polls until the tree notices the new folders; they are expected in sorted order, with the
    // non-ASCII name last.
    QTRY_COMPARE_WITH_TIMEOUT(names(), (QStringList{"a", "ab", "b", "報告書"}), kSlowMachineWait);
    QCOMPARE(tree.SelectedPath(), path(QStringLiteral("b"))); // the selection stays

    // rmdir only removes empty folders, so a1 goes before a.
    QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("a/a1")));
    QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("a")));
    QTRY_COMPARE_WITH_TIMEOUT(names(), (QStringList{"ab", "b", "報告書"}), kSlowMachineWait);
}

void TestShell::addressBoxEntries_data()
{
    // The fixture path is substituted at run time, because init gives each row a new temporary
    // folder.
    QTest::addColumn<QString>("typed"); // "<root>" stands for the fixture folder
    QTest::addColumn<QString>("path");  // the new path, or empty
    QTest::addColumn<QString>("invalid"); // the text reported as not a folder, or empty
    QTest::newRow("full path") << "<root>/a" << "<root>/a" << "";
    // The ".." and the trailing slash are expected to be resolved, giving <root>/b.
    QTest::newRow("cleaned") << "<root>/a/../b/" << "<root>/b" << "";
    QTest::newRow("home") << "~" << QDir::homePath() << "";
    // a1 exists only inside a, not inside the current folder, so the relative entry must be
    // refused.
    QTest::newRow("not a folder here") << "a1" << "" << "a1";
    QTest::newRow("a file") << "<root>/notes.txt" << "" << "<root>/notes.txt";
    // Blank text shows no message box but still reports one InvalidEntry, with an empty string.
    QTest::newRow("nothing") << "  " << "" << "";
    QTest::newRow("japanese") << "<root>/提案書" << "" << "<root>/提案書";
}

void TestShell::addressBoxEntries()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QFETCH(QString, invalid);
    typed.replace(QStringLiteral("<root>"), m_dir->path());
    path.replace(QStringLiteral("<root>"), m_dir->path());
    invalid.replace(QStringLiteral("<root>"), m_dir->path());

    TAddressBox box;
    box.SetPath(m_dir->path());
    QSignalSpy changed(&box, &TAddressBox::PathChanged);
    QSignalSpy invalidEntry(&box, &TAddressBox::InvalidEntry);
    box.lineEdit()->setText(typed);
    QString message;
    if (!invalid.isEmpty()) {
        // A zero timer fires once the message box's own event loop is running. It records the text
        // and accepts the box so that keyClick can return; without it the test would block on the
        // modal dialog.
        QTimer::singleShot(0, this, [&message] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            message = shown->text();
            shown->accept();
        });
    }
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    if (!invalid.isEmpty())
        QVERIFY2(message.contains(invalid), qPrintable(message));
    // After a refused entry, the path stays the fixture folder and PathChanged is never emitted.
    if (path.isEmpty()) {
        QCOMPARE(changed.size(), 0);
        QCOMPARE(box.Path(), m_dir->path());
        QCOMPARE(invalidEntry.size(), 1);
        QCOMPARE(invalidEntry.at(0).at(0).toString(), invalid.isEmpty() ? QString() : invalid);
    } else {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(box.Path(), path);
        // On success, the edit shows the cleaned path rather than the typed text.
        QCOMPARE(box.lineEdit()->text(), path);
        QCOMPARE(invalidEntry.size(), 0);
    }
}

void TestShell::folderBarTakesDroppedFolders()
{
    TShellFolderToolbar bar;
    // An empty bar is held to a height of 2 and grows once it has a folder.
    QCOMPARE(bar.maximumHeight(), 2);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("a"))),
                  QUrl::fromLocalFile(path(QStringLiteral("notes.txt"))),
                  QUrl(QStringLiteral("https://example.org/"))});
    // Only local URLs that point at folders are kept: the file and the web address are dropped.
    const QStringList dropped = TShellFolderToolbar::DroppedFolders(&data);
    QCOMPARE(dropped, QStringList{path(QStringLiteral("a"))});
    bar.AddFolder(dropped.first());
    // The trailing-slash form names the same folder, so Folders still holds a single entry.
    bar.AddFolder(path(QStringLiteral("a/")));  // the same folder again
    QCOMPARE(bar.Folders(), QStringList{path(QStringLiteral("a"))});
    QVERIFY(bar.maximumHeight() > 2);

    QSignalSpy clicked(&bar, &TShellFolderToolbar::FolderClicked);
    // The first action belongs to the one added folder; triggering it stands in for a click.
    bar.actions().constFirst()->trigger();
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), path(QStringLiteral("a")));
}

void TestShell::shellListOpensFolders()
{
    TShellListView list;
    QSignalSpy loaded(&list, &TShellListView::FolderLoaded);
    list.BrowseTo(m_dir->path());
    // FolderLoaded may come before the rows are filled, so the count is polled afterwards. Three
    // rows means .hidden is left out.
    QVERIFY(loaded.wait(kSlowMachineWait));
    QAbstractItemView *view = list.CurrentView();
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()), 3, kSlowMachineWait); // a, b, notes.txt

    QSignalSpy activated(&list, &TShellListView::FolderActivated);
    QModelIndex folder;
    // The row holding "b" is searched for, so the model's sort order is not relied on.
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        if (index.data().toString() == QLatin1String("b"))
            folder = index;
    }
    QVERIFY(folder.isValid());
    // Emitting activated stands in for a double click or Enter on the row.
    Q_EMIT view->activated(folder);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), path(QStringLiteral("b")));

    // Every style shows the same folder.
    for (auto style : {TShellListView::vsIcon, TShellListView::vsList, TShellListView::vsThumbnail,
                       TShellListView::vsReport}) {
        list.SetViewStyle(style);
        QCOMPARE(list.ViewStyle(), style);
        QCOMPARE(list.CurrentView()->model()->rowCount(list.CurrentView()->rootIndex()), 3);
    }

    // A folder that is gone shows no items, not those of another folder.
    list.BrowseTo(path(QStringLiteral("gone")));
    // A missing folder hides the view instead of leaving the previous folder's items visible.
    QVERIFY(!list.CurrentView()->isVisibleTo(&list));
    list.BrowseTo(m_dir->path());
    QVERIFY(list.CurrentView()->isVisibleTo(&list));

    // A refresh reads the folder again.
    QFile later(path(QStringLiteral("later.txt")));
    QVERIFY(later.open(QIODevice::WriteOnly));
    later.close();
    // later.txt is created after the listing, so a fourth row appears only if Refresh reads the
    // folder again.
    list.Refresh();
    QTRY_COMPARE_WITH_TIMEOUT(list.CurrentView()->model()->rowCount(list.CurrentView()->rootIndex()), 4, kSlowMachineWait);
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"

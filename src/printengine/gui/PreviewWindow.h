#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QScrollArea;
class QToolButton;
class TPrintControl;
class TThreadedImage;
class TThumbControl;

// The modal, maximised window that shows a print control's recorded pages one
// at a time beside a strip of page thumbnails, and prints them or saves them
// as a PDF file.  It only reads the pages.
class TPreview : public QDialog
{
    Q_OBJECT

public:
    explicit TPreview(QWidget *owner = nullptr);
    ~TPreview() override;

    TPrintControl *PrintControl() const { return m_printControl; }
    void SetPrintControl(TPrintControl *control) { m_printControl = control; }
    int CurrentPage() const { return m_currentPage; }
    bool Grid() const { return m_grid; }
    // True while pages are being printed or exported from this window.
    bool Busy() const { return m_busy; }

    // Shows page (1-based) and updates the navigation; a page outside the
    // document is ignored.
    void ShowPage(int page);

    // The paint box's place within PreviewBox's visible area.
    QRect PreviewImgRect() const;

    // Event handlers, callable as the controls call them.
    void FormActivate();
    void FormShow();
    void FormResize();
    void FormKeyDown(int key);
    void FirstBtnClick(QObject *sender);
    void PageNumKeyPress(int key);
    void FullBtnClick();
    void WidthBtnClick();
    void GridBtnClick();
    void PrintBtnClick();
    void MenuItem1Click();
    void MenuItem2Click();
    void CloseBtnClick();
    void ThumbSelectItem(TThumbControl *sender, TThreadedImage *item);
    void ThumbClick();
    void ThumbKeyUp(int key);
    void PreviewBoxMouseWheel(int delta);
    void PreviewImgMouseDown(Qt::MouseButton button, QPoint position);
    void PreviewImgPaint(QPainter &painter);

    void reject() override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class BusyScope;

    void FormCreate();
    void createPanel();
    void updateNavigation();
    void showTypedPage();
    void selectThumb();
    void setPreviewImgRect(const QRect &rect);
    void setBusy(bool busy);

    TPrintControl *m_printControl = nullptr;
    int m_currentPage = 1;
    bool m_grid = false;
    bool m_busy = false;

    QWidget *Panel1 = nullptr;
    QToolButton *FirstBtn = nullptr;
    QToolButton *PrevBtn = nullptr;
    QToolButton *NextBtn = nullptr;
    QToolButton *LastBtn = nullptr;
    QLineEdit *PageNum = nullptr;
    QLabel *PageCount = nullptr;
    QToolButton *FullBtn = nullptr;
    QToolButton *WidthBtn = nullptr;
    QToolButton *GridBtn = nullptr;
    QToolButton *PrintBtn = nullptr;
    QToolButton *CloseBtn = nullptr;
    TThumbControl *Thumb = nullptr;
    QScrollArea *PreviewBox = nullptr;
    QWidget *m_canvas = nullptr;
    QWidget *PreviewImg = nullptr;
    QMenu *PPop = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
};

// Shows every print control's preview in a TPreview.  The program calls it
// once after creating its application object.
void InstallQtPreview();

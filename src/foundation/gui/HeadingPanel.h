#pragma once

#include <QFrame>
#include <QString>

// The coloured heading panel of the program's dialogs: a light card with a tab
// carrying the caption.  The tag picks the colour (see PanelColours.h); tags
// of 100 and more give the flat style.
class HeadingPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit HeadingPanel(QWidget *parent = nullptr);
    HeadingPanel(const QString &caption, int tag, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_tag = 0;
    QString m_caption;
};

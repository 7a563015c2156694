#pragma once

#include "framework/RecordEditor.h"

#include <QImage>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The vehicle fleet editor: one vehicle sheet of Parco_Automezzi.pro at a time,
// with its photo, on the shared record editor workflow.
class TfrmAutoparco : public RecordEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAutoparco)

public:
    explicit TfrmAutoparco(QWidget *parent = nullptr);

    // The photo the sheet shows at full size, or the placeholder picture.
    QImage photo() const { return m_photo; }
    bool showsPlaceholder() const { return m_showsPlaceholder; }

    void btnCaricaFotoClick();
    void btnSalvaFotoClick();
    void btnCancFotoClick();
    void btnZoomFotoClick();
    void cmdSlideshowClick();
    void cmdTrovaClick() override;
    void cmdFileClick() override;
    void cmdAnteprimaClick() override;
    void cmdStampaClick() override;
    void cmdEsportaClick() override;

    QToolButton *cmdSlideshow = nullptr;
    QFrame *shpFoto = nullptr;
    QLabel *imgFoto = nullptr;
    QLabel *imgBianco = nullptr;
    QLabel *imgTitolo = nullptr;
    QPushButton *btnCaricaFoto = nullptr;
    QPushButton *btnSalvaFoto = nullptr;
    QPushButton *btnCancFoto = nullptr;
    QPushButton *btnZoomFoto = nullptr;

    static const QString kOpenPhotoTitle;
    // Every picture format the program reads, first, then JPEG and Bitmap.
    static QString openPhotoFilter();
    static const QString kSavePhotoTitle;
    static const QString kSavePhotoFilter;

protected:
    void afterRecordShown() override;
    bool storeBesideRecord() override;
    bool checkBeforeWrite() override;
    void afterNewRecord() override;
    QString removalSubject(qint64 position, const QByteArray &record) const override;
    std::optional<RecordRemoval::PositionalFiles> positionalFiles() const override;
    void afterDuplicate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildPhotoArea();
    QPushButton *makePhotoButton(const QString &name, const QString &picture, const QString &hint, QSize size);
    void txtTargaTextEdited(const QString &text);
    void setPhoto(const QImage &image);
    void showPlaceholder();

    QImage m_photo;
    QImage m_placeholder;
    bool m_showsPlaceholder = true;
    // The position whose stored file the shown photo is, unchanged; empty once
    // the photo was loaded, cleared or differs from the file. Save encodes the
    // photo again only when it changed, so a JPEG loses nothing at each save.
    QString m_photoOf;
};

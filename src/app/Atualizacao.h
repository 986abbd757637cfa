#pragma once

#include <QObject>
#include <QString>

class QNetworkRequest;

// Files of the automatic update, in the executable's folder: the program, the new version
// being downloaded and the previous version kept until the next start.
QString NomeExecutavel();          // "Vortan.exe" on Windows, "Vortan" elsewhere
QString NomeExecutavelNovo();      // "Vortan2.exe"
QString NomeExecutavelAnterior();  // "Vortan3.exe"

// Downloads the published executable, checks it against the SHA-256 head office published
// and swaps it in. Blocking for the caller (runs its own event loop while transferring);
// progress is reported by the signals.
class TAtualizacao : public QObject {
    Q_OBJECT
public:
    // url: the download folder ("https://host/instalador/"); the file name is appended.
    TAtualizacao(const QString& pasta, const QString& url, int timeoutSegundos = 60, QObject* parent = nullptr);

    // Deletes the backups; false with the reason in `erro` when one cannot be deleted.
    bool ExcluiBackups(QString& erro) const;

    enum class Tamanho { Anunciado, SemTamanho, Falha };
    // HEAD of the new executable: whether the server announces its size.
    Tamanho ConsultaTamanho(QString& erro);

    // Downloads into the new executable's file, checks the digest and swaps the files.
    // False with the reason in `erro`; the running program is then left in place.
    bool BaixaETroca(const QString& sha256Publicado, QString& erro);

    QString urlArquivo() const;

signals:
    void WorkBegin(qint64 AWorkCountMax);
    void Work(qint64 AWorkCount);
    void WorkEnd();

private:
    QString caminho(const QString& nome) const;
    QNetworkRequest pedido() const;

    QString m_pasta;
    QString m_url;
    int m_timeoutMs;
    qint64 m_tamanhoAnunciado = -1;
};

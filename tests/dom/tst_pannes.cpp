// Saves that fail once the new file is being written, and saves killed in
// the middle: the user's file is always the complete old or the complete new
// document, and nothing else is left beside it.

#include "aides.h"

#include "core/rapport.h"
#include "dom/chargement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A document whose text is about `octets` long.
QByteArray grosDocument(qsizetype octets, char lettre)
{
    QByteArray texte = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<liste>\n";
    const QByteArray fiche = "  <r><nom>" + QByteArray(80, lettre) + "</nom></r>\n";
    while (texte.size() < octets)
        texte += fiche;
    return texte + "</liste>\n";
}

QStringList contenuDu(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The temporary file is written without a name and named only once complete,
// just before the rename: a kill between those two calls (a few microseconds)
// leaves a complete copy of the new document beside the file. Anything else
// left behind is a fault. The next save removes such a copy (restesEffaces);
// here it is removed so that each try starts clean.
bool sansResteIncomplet(const QString& dossier, const QByteArray& nouveau)
{
    bool sain = true;
    for (const QString& nom : contenuDu(dossier)) {
        if (nom == QLatin1String("donnees.xml"))
            continue;
        const QString chemin = dossier + u'/' + nom;
        sain = sain && nom.startsWith(QLatin1String("donnees.xml.ombel-")) && nom.endsWith(QLatin1String(".tmp"))
               && aides::lire(chemin) == nouveau;
        QFile::remove(chemin);
    }
    return sain;
}

// Runs `enfant` in a child process and returns what it wrote to its pipe.
template <class F>
QByteArray dansUnEnfant(F&& enfant)
{
    int tube[2];
    if (::pipe(tube) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        const QByteArray reponse = enfant();
        [[maybe_unused]] const auto ecrit = ::write(tube[1], reponse.constData(), size_t(reponse.size()));
        ::_exit(0);
    }
    ::close(tube[1]);
    QByteArray lu;
    char tampon[4096];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
        lu.append(tampon, n);
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return lu;
}

// The save of `document` over `fichier`, as the user's Enregistrer reports it:
// what the error box would show, empty when the save succeeded.
QByteArray enregistrerEtRapporter(const QByteArray& document, const QString& fichier)
{
    QString affiche;
    ombel::remplacerAfficheurErreur([&](const QString& m) { affiche = m; });
    ombel::executerProtege([&] { dom::chargerTexte(document)->enregistrer(fichier); });
    ombel::remplacerAfficheurErreur({});
    return affiche.toUtf8();
}

// A tmpfs of `taille` bytes mounted on `dossier`, while it lives (root only).
class PetitSystemeDeFichiers {
public:
    PetitSystemeDeFichiers(const QString& dossier, int taille) : dossier_(QFile::encodeName(dossier))
    {
        const QByteArray options = "size=" + QByteArray::number(taille);
        monte_ = ::mount("ombel-test", dossier_.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~PetitSystemeDeFichiers()
    {
        if (monte_)
            ::umount2(dossier_.constData(), MNT_DETACH);
    }
    bool monte() const { return monte_; }

private:
    QByteArray dossier_;
    bool monte_ = false;
};

}  // namespace

class TestPannes : public QObject {
    Q_OBJECT

private slots:
    void ecritureQuiEchoue_data();
    void ecritureQuiEchoue();
    void interrompuParSigkill();
    void restesEffaces_data();
    void restesEffaces();
};

void TestPannes::ecritureQuiEchoue_data()
{
    QTest::addColumn<bool>("disquePlein");  // a real full file system, else a file size limit

    QTest::newRow("limite de taille des fichiers") << false;
    QTest::newRow("système de fichiers plein") << true;
}

// The original is small enough to fit, the new document is not: the write
// fails once the temporary file is open and partly written.
void TestPannes::ecritureQuiEchoue()
{
    QFETCH(bool, disquePlein);

    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString dossier = racine.filePath(QStringLiteral("d"));
    QVERIFY(QDir().mkpath(dossier));
    std::optional<PetitSystemeDeFichiers> montage;
    if (disquePlein) {
        montage.emplace(dossier, 256 * 1024);
        if (!montage->monte())
            QSKIP("mounting a tmpfs is not permitted here (it needs root)");
    }
    const QString fichier = dossier + QStringLiteral("/donnees.xml");
    const QByteArray original = grosDocument(100 * 1024, 'a');
    QVERIFY(aides::ecrire(fichier, original));
    const QByteArray nouveau = grosDocument(1024 * 1024, 'b');

    const QByteArray affiche = dansUnEnfant([&] {
        if (!disquePlein) {
            // Writing past the limit fails with EFBIG instead of killing us.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{200 * 1024, 200 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        return enregistrerEtRapporter(nouveau, fichier);
    });

    QVERIFY2(affiche.startsWith(QStringLiteral("Le document n'a pas pu être enregistré dans \"%1\" : ")
                                    .arg(fichier)
                                    .toUtf8()),
             affiche.constData());
    QCOMPARE(aides::lire(fichier), original);
    QCOMPARE(contenuDu(dossier), QStringList{QStringLiteral("donnees.xml")});
}

// A save killed at any moment: the file is the complete old or the complete
// new document, it loads, and no temporary file is left.
void TestPannes::interrompuParSigkill()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("donnees.xml"));
    const QByteArray ancien = grosDocument(2 * 1024 * 1024, 'a');
    const QByteArray nouveau = dom::chargerTexte(grosDocument(2 * 1024 * 1024, 'b'))->serialiser();

    // The child says when it starts to save; the parent kills it some time
    // into a save, the length of which it measured on a first one.
    const auto lancer = [&](qint64 attenteMs) -> qint64 {
        if (!aides::ecrire(fichier, ancien))
            return -1;
        int tube[2];
        if (::pipe(tube) != 0)
            return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(tube[0]);
            const dom::DocumentPtr document = dom::chargerTexte(nouveau);
            [[maybe_unused]] const auto ecrit = ::write(tube[1], "p", 1);
            document->enregistrer(fichier);
            ::_exit(0);
        }
        ::close(tube[1]);
        char pret = 0;
        const bool lu = ::read(tube[0], &pret, 1) == 1;
        ::close(tube[0]);
        QElapsedTimer chrono;
        chrono.start();
        if (lu && attenteMs >= 0) {
            ::usleep(useconds_t(attenteMs * 1000));
            ::kill(pid, SIGKILL);
        }
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        return lu ? chrono.elapsed() : -1;
    };

    const qint64 dureeSauvegarde = std::max<qint64>(lancer(-1), 10);
    QCOMPARE(aides::lire(fichier), nouveau);

    int anciens = 0, nouveaux = 0;
    for (int essai = 0; essai < 30; ++essai) {
        QVERIFY(lancer(QRandomGenerator::global()->bounded(dureeSauvegarde * 5 / 4)) >= 0);
        const QByteArray lu = aides::lire(fichier);
        QVERIFY2(lu == ancien || lu == nouveau, qPrintable(QStringLiteral("essai %1: %2 octets, ni l'ancien ni le nouveau")
                                                             .arg(essai)
                                                             .arg(lu.size())));
        (lu == ancien ? anciens : nouveaux) += 1;
        QVERIFY(dom::charger(fichier));
        QVERIFY2(sansResteIncomplet(dossier.path(), nouveau), qPrintable(contenuDu(dossier.path()).join(u' ')));
    }
    qInfo("30 saves killed: %d left the old file, %d the new one (a save took %lld ms)", anciens, nouveaux,
          dureeSauvegarde);
}

// What a killed save may leave beside the file is removed by the next save;
// nothing else is, even when its name comes close.
void TestPannes::restesEffaces_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("lien");
    QTest::addColumn<bool>("efface");

    QTest::newRow("reste d'une sauvegarde") << "donnees.xml.ombel-1x2yz.tmp" << false << true;
    QTest::newRow("fichier de l'utilisateur") << "donnees.xml.old.tmp" << false << false;
    QTest::newRow("marque sans numéro") << "donnees.xml.ombel-.tmp" << false << false;
    QTest::newRow("numéro hors base 36") << "donnees.xml.ombel-1X.tmp" << false << false;
    QTest::newRow("autre document") << "autre.xml.ombel-1x.tmp" << false << false;
    QTest::newRow("nom prolongé") << "donnees.xml.ombel-1x.tmp.bak" << false << false;
    QTest::newRow("lien symbolique") << "donnees.xml.ombel-1x.tmp" << true << false;
}

void TestPannes::restesEffaces()
{
    QFETCH(QString, nom);
    QFETCH(bool, lien);
    QFETCH(bool, efface);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("donnees.xml"));
    const QString voisin = dossier.filePath(nom);
    const QString cibleDuLien = dossier.filePath(QStringLiteral("cible"));
    QVERIFY(aides::ecrire(fichier, "<a/>\n"));
    QVERIFY(aides::ecrire(cibleDuLien, "garde"));
    QVERIFY(lien ? QFile::link(cibleDuLien, voisin) : aides::ecrire(voisin, "<a/>\n"));

    dom::charger(fichier)->enregistrer(fichier);

    QCOMPARE(QFileInfo::exists(voisin) || QFileInfo(voisin).isSymLink(), !efface);
    QCOMPARE(aides::lire(cibleDuLien), QByteArray("garde"));
    QCOMPARE(aides::lire(fichier), QByteArray("<a/>\n"));
}

QTEST_GUILESS_MAIN(TestPannes)
#include "tst_pannes.moc"

// In-process figures of the performance table, each against a floor measured
// in the same run. One line per figure; bench/run adds the whole-process ones.
//
//   figures <folder of carnet-1000.xml, carnet-300000.xml>
//
// Times are medians of several runs. "Floors" are what the same work costs
// at the small size, or done by Qt or libxml2 alone.

#include "hotebanc.h"

#include "dom/chargement.h"
#include "engine/ctrllistbox.h"
#include "engine/ctrlui.h"
#include "engine/volet.h"
#include "engine/zonememo.h"
#include "shell/suivifichier.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

QString gDossier;

// ---- Measuring and printing

double mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs[valeurs.size() / 2];
}

// Milliseconds, median of `fois` runs of `travail`, `preparer` run untimed before each.
double chrono(int fois, const std::function<void()>& travail, const std::function<void()>& preparer = {})
{
    std::vector<double> mesures;
    for (int i = 0; i < fois; ++i) {
        if (preparer)
            preparer();
        QElapsedTimer t;
        t.start();
        travail();
        mesures.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return mediane(mesures);
}

// A ratio figure: value ÷ floor against a maximum ratio.
void ratio(const char* figure, double valeur, double plancher, double cible, const char* unite = "ms")
{
    const double r = plancher > 0 ? valeur / plancher : 0;
    std::printf("%-58s %10.3f %-3s plancher %10.3f  ratio %6.3f  cible <= %-6.2f %s\n", figure, valeur, unite,
                plancher, r, cible, r <= cible ? "tenu" : "NON TENU");
}

// A bound figure: a value against a maximum, for targets the issue states as such.
void borne(const char* figure, double valeur, double cible, const char* unite)
{
    std::printf("%-58s %10.3f %-3s plancher %10s  ratio %6s  cible <= %-6g %s\n", figure, valeur, unite, "-", "-",
                cible, valeur <= cible ? "tenu" : "NON TENU");
}

// ---- Documents

const QByteArray kInterface = R"(<OMBEL>
  <PANEL name="default" title="Contacts" nodes="carnet/contacts/contact" navigation="yes" crd="yes">
    <EDIT node="nom" caption="Nom"/><EDIT node="prenom" caption="Prénom"/>
    <EDIT node="@id" caption="Identifiant"/><EDIT node="@ville" caption="Ville"/>
    <DATE node="naissance" caption="Naissance"/><MEMO node="notes" caption="Notes"/>
    <LISTBOX node="telephones/tel" caption="Téléphones"/>
  </PANEL>
  <PANEL name="liste" title="Liste" nodes="liste"><LISTBOX node="e" caption="Entrées"/></PANEL>
  <PANEL name="memo" title="Mémo" nodes="base/r" navigation="yes"><MEMO node="t" caption="Texte"/></PANEL>
  <PANEL name="entree" title="Entrée" nodes="base/r" navigation="yes"><LISTBOX node="t" caption="Texte"/></PANEL>
</OMBEL>)";

QString carnet(int n) { return gDossier + QStringLiteral("/carnet-%1.xml").arg(n); }

void peindre(QWidget& w)
{
    QApplication::processEvents();
    w.grab();
}

// ---- Figures

void premierVolet()
{
    double temps[2];
    const int tailles[2] = {1000, 300000};
    for (int k = 0; k < 2; ++k) {
        HoteBanc hote(dom::charger(carnet(tailles[k])), kInterface);
        temps[k] = chrono(7, [&] { hote.afficher(QStringLiteral("default")); });
    }
    ratio("Premier volet affiche, 300k / 1k (en memoire)", temps[1], temps[0], 1.10);
    borne("Premier volet affiche, 300k", temps[1], 2.0, "ms");
}

// One Suivant with one field typed in, so that every move writes.
double suivant(ombel::TVolet& volet, int moves)
{
    auto* edit = qobject_cast<QLineEdit*>(volet.Controleur(0)->Controle());
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < moves; ++i) {
        edit->setText(QString::number(i));
        volet.Suivant();
    }
    return double(t.nsecsElapsed()) / 1e3 / moves;
}

// The two sizes in turns, as the list's: a change of the machine's load
// between them would otherwise show as a difference of size.
void deplacements()
{
    double temps[2];
    const int tailles[2] = {1000, 300000};
    std::vector<std::unique_ptr<HoteBanc>> hotes;
    std::vector<std::unique_ptr<ombel::TVolet>> volets;
    for (const int taille : tailles) {
        hotes.push_back(std::make_unique<HoteBanc>(dom::charger(carnet(taille)), kInterface));
        volets.push_back(hotes.back()->afficher(QStringLiteral("default")));
    }
    std::vector<double> mesures[2];
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 2; ++k) {
            volets[size_t(k)]->Premier();
            mesures[k].push_back(suivant(*volets[size_t(k)], 500));
        }
    for (int k = 0; k < 2; ++k)
        temps[k] = mediane(mesures[k]);
    ratio("Un Suivant, volet de 7 champs, 300k / 1k", temps[1], temps[0], 1.10, "us");
    borne("Un Suivant, volet de 7 champs, 300k", temps[1], 35, "us");

    ombel::TVolet& volet = *volets[1];
    const dom::Document& document = *hotes[1]->DocDonnees();
    volet.Premier();
    suivant(volet, 100);
    const auto apres100 = double(document.nombreNoeudsGardes());
    suivant(volet, 9900);
    const auto apres10000 = double(document.nombreNoeudsGardes());
    borne("Noeuds gardes en plus par Suivant (10 000 deplacements)", (apres10000 - apres100) / 9900, 0, "");
}

// What "an unchanged field writes nothing" saves: Valider on a record nobody
// touched, against Valider once every field's node holds something else (so
// that all seven fields, and the three entries of the list, are written).
void champsInchanges()
{
    HoteBanc hote(dom::charger(carnet(1000)), kInterface);
    auto volet = hote.afficher(QStringLiteral("default"));
    const dom::Node fiche = volet->Noeud();
    const QStringList chemins{QStringLiteral("nom"),      QStringLiteral("prenom"), QStringLiteral("@id"),
                              QStringLiteral("@ville"),   QStringLiteral("naissance"), QStringLiteral("notes"),
                              QStringLiteral("telephones/tel")};
    auto changerLesNoeuds = [&] {
        for (const QString& chemin : chemins)
            for (const dom::Node& noeud : fiche.selectNodes(chemin))
                noeud.setText(QStringLiteral("autre"));
    };
    const int fois = 2000;
    std::vector<double> inchanges, ecrits;
    for (int r = 0; r < 7; ++r) {
        inchanges.push_back(chrono(1, [&] {
            for (int i = 0; i < fois; ++i)
                volet->Valider();
        }) * 1000 / fois);
        double total = 0;
        for (int i = 0; i < fois; ++i)
            total += chrono(1, [&] { volet->Valider(); }, changerLesNoeuds);
        ecrits.push_back(total * 1000 / fois);
    }
    const double rien = mediane(inchanges), tout = mediane(ecrits);
    std::printf("%-58s %10.3f us plancher %10.3f  ratio %6.3f  (pour information : tous les champs ecrits = plancher)\n",
                "Valider, champs inchanges / tous ecrits", rien, tout, rien / tout);
}

// Entries of the same length whatever their number, so that 100,000 entries
// are ten times the work of 10,000 (unpadded, they are 6% longer).
QByteArray listeDe(int n)
{
    QByteArray liste = "<liste>";
    for (int i = 0; i < n; ++i)
        liste += "<e>entrée numéro " + QByteArray::number(i).rightJustified(6, '0') + "</e>";
    return liste + "</liste>";
}

// Reads through more memory than this machine's last-level cache holds for
// one core: what was in the caches before is out of them after.
void refroidirCaches()
{
    // Written as well as read: lines only read are let go first by this
    // machine's caches, and leave more of what was there before.
    static std::vector<char> balai(size_t(256) << 20, 1);
    for (size_t i = 0; i < balai.size(); i += 64)
        balai[i] = char(balai[i] + 1);
}

// One list field of `n` entries in its own panel, and its three phases, each
// timed with the caches as they are, or emptied just before.
struct BancListe {
    explicit BancListe(int n) : hote(dom::chargerTexte(listeDe(n)), kInterface)
    {
        volet = hote.afficher(QStringLiteral("liste"));
        champ = volet->Controleur(0);
        widget = qobject_cast<ombel::ListeEntrees*>(champ->Controle());
    }
    static std::function<void()> avant(bool froid)
    {
        return froid ? std::function<void()>(refroidirCaches) : std::function<void()>();
    }
    double remplir(bool froid)
    {
        return chrono(1, [&] { champ->LireNoeud(); }, avant(froid));
    }
    double afficher(bool froid)
    {
        champ->LireNoeud();
        return chrono(1, [&] { peindre(hote.conteneur); }, avant(froid));
    }
    // Every seventh line changed, differently at each run: each run writes.
    double ecrire(bool froid)
    {
        ++passe;
        for (int i = 0; i < widget->count(); i += 7)
            widget->setText(i, QStringLiteral("changée %1 (%2)").arg(i).arg(passe));
        return chrono(1, [&] { champ->EcrireNoeud(); }, avant(froid));
    }

    HoteBanc hote;
    std::unique_ptr<ombel::TVolet> volet;
    ombel::TCtrlUI* champ = nullptr;
    ombel::ListeEntrees* widget = nullptr;
    int passe = 0;
};

constexpr const char* kPhasesListe[3] = {"remplissage", "premiere mise en page et peinture", "ecriture"};

// The two sizes taken in turns, each phase 9 times; medians per size and phase.
std::array<std::array<double, 3>, 2> mesurerListes(BancListe& petit, BancListe& grand, bool froid)
{
    std::vector<double> mesures[2][3];
    for (int r = 0; r < 9; ++r)
        for (BancListe* banc : {&petit, &grand}) {
            const int k = banc == &petit ? 0 : 1;
            mesures[k][0].push_back(banc->remplir(froid));
            mesures[k][1].push_back(banc->afficher(froid));
            mesures[k][2].push_back(banc->ecrire(froid));
        }
    std::array<std::array<double, 3>, 2> medianes{};
    for (int k = 0; k < 2; ++k)
        for (int phase = 0; phase < 3; ++phase)
            medianes[k][phase] = mediane(mesures[k][phase]);
    return medianes;
}

// The ratio compares the work at two sizes, which it can only do with both
// in the same state of the caches. Left warm, the 10,000 entries (3 MB) stay
// in this machine's caches from one run to the next while the 100,000 (30
// MB) do not, and the ratio gives the size of the caches: the verdict is
// taken with both emptied before each timing, as a user finds the entries of
// a record just moved onto. Warm figures follow, for information.
void champListe()
{
    BancListe petit(10000), grand(100000);
    const auto froid = mesurerListes(petit, grand, true);
    const auto chaud = mesurerListes(petit, grand, false);
    for (int phase = 0; phase < 3; ++phase) {
        const std::string figure = std::string("Liste 100k / 10k : ") + kPhasesListe[phase];
        ratio(figure.c_str(), froid[1][phase], froid[0][phase], 10);
    }
    borne("Liste 100k : premiere mise en page et peinture", froid[1][1], 200, "ms");
    for (int phase = 0; phase < 3; ++phase)
        std::printf("  pour information, caches chauds : %-33s %8.3f ms / %8.3f ms  ratio %6.3f\n",
                    kPhasesListe[phase], chaud[1][phase], chaud[0][phase], chaud[1][phase] / chaud[0][phase]);
}

void voletDeChamps()
{
    QByteArray interface = "<OMBEL><PANEL name=\"p\" title=\"P\" nodes=\"r\">";
    for (int i = 0; i < 200; ++i)
        interface += "<EDIT node=\"c" + QByteArray::number(i) + "\" caption=\"Champ " + QByteArray::number(i) + "\"/>";
    interface += "</PANEL></OMBEL>";
    QByteArray donnees = "<r>";
    for (int i = 0; i < 200; ++i)
        donnees += "<c" + QByteArray::number(i) + ">valeur</c" + QByteArray::number(i) + ">";
    donnees += "</r>";
    HoteBanc hote(dom::chargerTexte(donnees), interface);
    const double volet = chrono(9, [&] { hote.afficher(QStringLiteral("p")); });

    // The floor: the same rows built by hand, a label and a line edit each.
    QWidget conteneur;
    conteneur.resize(600, 500);
    conteneur.show();
    const double nu = chrono(9, [&] {
        for (QWidget* w : conteneur.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete w;
        delete conteneur.layout();
        auto* disposition = new QVBoxLayout(&conteneur);
        for (int i = 0; i < 200; ++i) {
            auto* rangee = new QWidget(&conteneur);
            auto* libelle = new QLabel(QStringLiteral("Champ %1").arg(i), rangee);
            auto* edit = new QLineEdit(rangee);
            edit->setText(QStringLiteral("valeur"));
            libelle->adjustSize();
            edit->move(libelle->width() + 10, 0);
            rangee->resize(conteneur.width(), edit->sizeHint().height() + 8);
            disposition->addWidget(rangee);
            rangee->show();
        }
    });
    ratio("Volet de 200 EDIT / 200 rangees libelle + edit nues", volet, nu, 1.2);
}

// Both writers are timed into /dev/null, in turns: the figure is the work of
// writing the document out. Into a file, whichever of the two runs when the
// kernel gets round to the dirty pages of the one before pays for them, and
// the ratio swung from 0.7 to 1.3 between runs. The disk is measured apart,
// by the complete save.
void enregistrement()
{
    const dom::DocumentPtr doc = dom::charger(carnet(300000));
    const QString sortie = QStringLiteral("/dev/null");
    std::vector<double> nous, libxml;
    for (int r = 0; r < 5; ++r) {
        nous.push_back(chrono(1, [&] {
            QFile f(sortie);
            f.open(QIODevice::WriteOnly);
            doc->ecrire(f);
        }));
        libxml.push_back(
            chrono(1, [&] { xmlSaveFormatFileEnc(sortie.toUtf8().constData(), doc->raw(), "UTF-8", 1); }));
    }
    ratio("Enregistrement (sans synchronisation) / xmlSaveFormatFileEnc", mediane(nous), mediane(libxml), 1.10);
    const QString surDisque = gDossier + QStringLiteral("/sortie.xml");
    const double complet = chrono(3, [&] { doc->enregistrer(surDisque); });
    std::printf("%-58s %10.3f ms (sur disque, synchronisation comprise)\n", "  pour information : enregistrer complet",
                complet);
}

// A bound over a floor: the value may exceed the floor by at most `marge`.
void ecart(const char* figure, double valeur, double plancher, double marge, const char* unite = "ms")
{
    const double r = plancher > 0 ? valeur / plancher : 0;
    char cible[32];
    std::snprintf(cible, sizeof cible, "plancher+%g", marge);
    std::printf("%-58s %10.3f %-3s plancher %10.3f  ratio %6.3f  cible <= %-6s %s\n", figure, valeur, unite, plancher,
                r, cible, valeur - plancher <= marge ? "tenu" : "NON TENU");
}

struct Deplacement {
    double arrivee, depart, suite, plusLongPas;
};

// Moving onto the second of three records, whose field holds `texte`, then
// off it, in a panel made of that one field; each time up to the paint of
// what can be seen, then (apart) the events that follow. The text is set
// through the tree: a parse refuses text nodes over 10 MB.
Deplacement deplacement(const QString& volet, const QString& texte)
{
    HoteBanc hote(dom::chargerTexte("<base><r><t>court</t></r><r><t>x</t></r><r><t>court</t></r></base>"),
                  kInterface);
    hote.DocDonnees()->selectSingleNode(QStringLiteral("/base/r[2]/t")).setText(texte);
    auto v = hote.afficher(volet);
    std::vector<double> sur, hors, charge;
    double pas = 0;
    for (int i = 0; i < 3; ++i) {
        v->Premier();
        peindre(hote.conteneur);
        QElapsedTimer t;
        t.start();
        v->Suivant();
        hote.conteneur.grab();
        sur.push_back(double(t.nsecsElapsed()) / 1e6);
        // What a memo gives its document from the event loop, between the
        // user's events, after the first paint: in all, and its longest step.
        t.restart();
        auto* memo = qobject_cast<ombel::ZoneMemo*>(v->Controleur(0)->Controle());
        do {
            QElapsedTimer etape;
            etape.start();
            QApplication::processEvents();
            pas = std::max(pas, double(etape.nsecsElapsed()) / 1e6);
        } while (memo && memo->enChargement() && t.elapsed() < 10000);
        charge.push_back(memo ? double(t.nsecsElapsed()) / 1e6 : 0);
        t.restart();
        v->Suivant();
        hote.conteneur.grab();
        hors.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {mediane(sur), mediane(hors), mediane(charge), pas};
}

// The issue's bound: 100 ms over the same move across a short text.
void texteLong(const char* figure, const QString& volet, const QString& texte)
{
    const Deplacement court = deplacement(volet, QStringLiteral("court"));
    const Deplacement long_ = deplacement(volet, texte);
    char titre[120];
    std::snprintf(titre, sizeof titre, "%s : arrivee", figure);
    ecart(titre, long_.arrivee, court.arrivee, 100);
    std::snprintf(titre, sizeof titre, "%s : depart", figure);
    ecart(titre, long_.depart, court.depart, 100);
    if (long_.suite > 0)
        std::printf("  pour information : le reste du texte arrive en %.0f ms, par pas de %.0f ms au plus\n", long_.suite,
                    long_.plusLongPas);
    std::fflush(stdout);
}

QString repeter(const QString& motif, qsizetype taille)
{
    QString texte;
    texte.reserve(taille + motif.size());
    while (texte.size() < taille)
        texte += motif;
    return texte;
}

void textesLongs()
{
    texteLong("Memo, une ligne de 200 Ko sans espace", QStringLiteral("memo"), repeter(QStringLiteral("abcdefgh"), 200000));
    texteLong("Memo, une ligne de 200 Ko de mots", QStringLiteral("memo"), repeter(QStringLiteral("mot court "), 200000));
    texteLong("Memo, une ligne de 2 Mo sans espace", QStringLiteral("memo"), repeter(QStringLiteral("abcdefgh"), 2000000));
    texteLong("Memo, une ligne de 2 Mo de mots", QStringLiteral("memo"), repeter(QStringLiteral("mot court "), 2000000));
    texteLong("Memo, 20 Mo de lignes", QStringLiteral("memo"),
              repeter(QStringLiteral("une ligne de texte ordinaire, de quelques mots\n"), 20000000));
    texteLong("Entree de liste, une ligne de 200 Ko", QStringLiteral("entree"),
              repeter(QStringLiteral("mot court "), 200000));
    texteLong("Entree de liste, une ligne de 2 Mo", QStringLiteral("entree"),
              repeter(QStringLiteral("mot court "), 2000000));
}

// The load as the main window does it, its progress dialog shown and kept up
// to date. The dialog's cost is timed from inside (making it, every update,
// closing it) against the load's whole time: comparing two loads of a second
// each cannot see 2% on this machine. Each tree is freed after its timing and
// the freed blocks handed back (malloc_trim), so no run pays for another's.
void progression()
{
    const QString fichier = carnet(300000);
    QWidget fenetre;
    fenetre.resize(600, 500);
    fenetre.show();
    std::vector<double> parts, totaux, apparitions;
    int mises = 0, visibles = 0;
    for (int i = 0; i < 5; ++i) {
        dom::DocumentPtr document;
        QElapsedTimer total, dialogue;
        qint64 coutDialogue = 0, apparition = 0;
        total.start();
        {
            dialogue.start();
            ombel::SuiviFichier suivi(ombel::SuiviFichier::Travail::Ouverture, fichier, &fenetre);
            const dom::Progression avancer = suivi.progression();
            coutDialogue += dialogue.nsecsElapsed();
            document = dom::charger(fichier, [&](qint64 fait, qint64 taille) {
                dialogue.restart();
                avancer(fait, taille);
                apparition = std::max(apparition, dialogue.nsecsElapsed());
                coutDialogue += dialogue.nsecsElapsed();
                ++mises;
                if (auto* boite = fenetre.findChild<QProgressDialog*>(); boite && boite->isVisible())
                    ++visibles;
            });
            dialogue.restart();
        }
        coutDialogue += dialogue.nsecsElapsed();
        totaux.push_back(double(total.nsecsElapsed()) / 1e6);
        parts.push_back(double(coutDialogue) / 1e6);
        apparitions.push_back(double(apparition) / 1e6);
        document.reset();
        malloc_trim(0);
    }
    ratio("Dialogue de progression / chargement 300k (en memoire)", mediane(parts), mediane(totaux), 0.02);
    std::printf("  pour information : %d appels par chargement, %d le dialogue affiche ; le plus long %.1f ms\n",
                mises / 5, visibles / 5, mediane(apparitions));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage : figures <dossier des carnets>\n");
        return 2;
    }
    gDossier = QString::fromLocal8Bit(argv[1]);
    const QString seule = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const std::vector<std::pair<QString, void (*)()>> figures{
        {QStringLiteral("volet"), premierVolet},     {QStringLiteral("suivant"), deplacements},
        {QStringLiteral("inchanges"), champsInchanges},
        {QStringLiteral("liste"), champListe},       {QStringLiteral("champs"), voletDeChamps},
        {QStringLiteral("enregistrer"), enregistrement}, {QStringLiteral("textes"), textesLongs},
        {QStringLiteral("progression"), progression},
    };
    for (const auto& [nom, figure] : figures)
        if (seule.isEmpty() || seule == nom) {
            figure();
            std::fflush(stdout);
        }
    return 0;
}

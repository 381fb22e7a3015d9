// The main window: panel history, links, the states of the actions, saving
// and leaving.

#include "support/banc.h"

#include "dom/chargement.h"
#include "dom/document.h"
#include "engine/ctrlui.h"
#include "engine/rangee.h"
#include "engine/volet.h"
#include "shell/frmombel.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace ombel;
using ombel::test::ecrire;
using ombel::test::Messages;
using ombel::test::DossierCourant;
using ombel::test::quandDialogue;

namespace {


// Reads a whole file for byte-for-byte comparisons. A file that cannot be opened, for example one
// already removed, yields an empty array rather than an error, so a later comparison fails instead
// of the read.
QByteArray lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window started on a data document, the error boxes collected.
class Fenetre {
public:
    // messages is declared before fenetre, so it is built first and already collects any box shown
    // while the window is constructed and started. fin is declared after fenetre because the spy
    // needs the window to exist; it counts finDemandee emissions, the tests' sign that the program
    // asked to end.
    explicit Fenetre(const QStringList& arguments) : fenetre(arguments), fin(&fenetre, &TFrmOmbel::finDemandee) {}

    // Shows the window, then waits, with QTest's default timeout, until it reports being started
    // or asks to end. The trailing Demarre() makes a start that ended through finDemandee, or that
    // timed out, return false, so callers can wrap the call in QVERIFY.
    bool demarrer()
    {
        fenetre.show();
        return QTest::qWaitFor([this] { return fenetre.Demarre() || fin.count() > 0; }) && fenetre.Demarre();
    }
    // Precondition: a current panel exists, since the pointer is dereferenced unchecked.
    TVolet& volet() const { return *fenetre.VoletCourant(); }
    // Returns the line edit of the controller at a position in the current panel's field order; in
    // allerRetour, 0 is nom, 1 is @code and 2 is ville. It is null when there is no current panel,
    // no controller, or a control that is not a QLineEdit.
    QLineEdit* edit(int position) const
    {
        TCtrlUI* champ = fenetre.VoletCourant() ? fenetre.VoletCourant()->Controleur(position) : nullptr;
        return champ ? qobject_cast<QLineEdit*>(champ->Controle()) : nullptr;
    }
    // Finds a link label by its visible text among all descendants of the scroll box and returns
    // the first match or null. Two labels with the same text cannot be told apart.
    LibelleLien* lien(const QString& texte) const
    {
        for (LibelleLien* l : fenetre.ScrollBox()->findChildren<LibelleLien*>())
            if (l->text() == texte)
                return l;
        return nullptr;
    }
    // A real click on the link label, then the queued switch (or its error).
    bool cliquer(const QString& texte)
    {
        LibelleLien* libelle = lien(texte);
        if (!libelle)
            return false;
        // The panel pointer, message count and end count are taken before the click because the
        // switch is queued. The wait ends on whichever comes first: a new current panel, a new
        // error box or an end request. A click that changes none of them times out and returns
        // false, like a missing label.
        const TVolet* avant = fenetre.VoletCourant();
        const qsizetype messagesAvant = messages.liste.size();
        const int finAvant = int(fin.count());
        QTest::mouseClick(libelle, Qt::LeftButton);
        return QTest::qWaitFor([&] {
            return fenetre.VoletCourant() != avant || messages.liste.size() != messagesAvant || fin.count() != finAvant;
        });
    }
    // Reads the text of the first node the path selects in the data document, to check what was
    // written there rather than what a field shows.
    QString noeud(const QString& chemin) const
    {
        return fenetre.DocDonnees()->selectSingleNode(chemin).text();
    }

    Messages messages;
    TFrmOmbel fenetre;
    QSignalSpy fin;
};

// Short label for assertions. It gives "(aucun)" for a null node and name#id when an id attribute
// exists, so contact id="3" becomes "contact#3". Otherwise it gives the bare name, as for the
// id-less contact that Ajouter creates.
QString decrire(const dom::Node& n)
{
    if (!n)
        return QStringLiteral("(aucun)");
    const dom::Node id = n.getNamedItem(QStringLiteral("id"));
    return id ? n.nodeName() + u'#' + id.text() : n.nodeName();
}

// Three contacts with ids 1 to 3 and two companies, s1 and s2. The ombel processing instruction
// names ui.xml, which preparer writes next to this file. The enregistrer test expects the
// instruction to survive a save.
const QByteArray kDonnees = "<?ombel ui.xml?>\n"
                            "<carnet>\n"
                            "  <contacts>\n"
                            "    <contact id=\"1\"><nom>Alice</nom><ville>Paris</ville></contact>\n"
                            "    <contact id=\"2\"><nom>Bob</nom><ville>Lyon</ville></contact>\n"
                            "    <contact id=\"3\"><nom>Chloé</nom><ville>Nantes</ville></contact>\n"
                            "  </contacts>\n"
                            "  <societes>\n"
                            "    <societe id=\"s1\"><nom>ACME</nom></societe>\n"
                            "    <societe id=\"s2\"><nom>Initech</nom></societe>\n"
                            "  </societes>\n"
                            "</carnet>\n";

// Link positions of "default": 0 Sociétés, 1 Détail, 2 Nulle part,
// 3 Sans destination, 4 Mal construit, 5 Guillemets, 6 Introuvable.
const QByteArray kInterface =
    "<OMBEL>\n"
    "  <PANEL name=\"default\" title=\"Contacts\" nodes=\"carnet/contacts/contact\" navigation=\"yes\" crd=\"yes\">\n"
    "    <EDIT node=\"nom\" libelle=\"Nom\"/>\n"
    "    <LINK libelle=\"Sociétés\" dest=\"societes\"/>\n"
    "    <EDIT node=\"ville\" libelle=\"Ville\"/>\n"
    "    <LINK libelle=\"Détail\" dest=\"detail\"/>\n"
    "    <LINK libelle=\"Nulle part\" dest=\"inconnu\"/>\n"
    "    <LINK libelle=\"Sans destination\"/>\n"
    "    <LINK libelle=\"Mal construit\" dest=\"casse\"/>\n"
    "    <LINK libelle=\"Guillemets\" dest='le \"volet\"'/>\n"
    "    <LINK libelle=\"Introuvable\" dest=\"abandon\"/>\n"
    "  </PANEL>\n"
    "  <PANEL name=\"societes\" title=\"Sociétés\" nodes=\"carnet/societes/societe\" navigation=\"yes\">\n"
    "    <EDIT node=\"nom\" libelle=\"Raison sociale\"/>\n"
    "    <LINK libelle=\"Contacts\" dest=\"default\"/>\n"
    "  </PANEL>\n"
    "  <PANEL name=\"detail\" title=\"Détail\" nodes=\".\">\n"
    "    <EDIT node=\"ville\" libelle=\"Ville\"/>\n"
    "  </PANEL>\n"
    "  <PANEL name=\"casse\" title=\"Cassé\" nodes=\"carnet/societes/societe\">\n"
    "    <EDIT node=\"nom\" libelle=\"Nom\" width=\"large\"/>\n"
    "  </PANEL>\n"
    "  <PANEL name=\"le \" title=\"Début du nom\" nodes=\"carnet/contacts/contact\"/>\n"
    "  <PANEL name='le \"volet\"' title=\"Entre guillemets\" nodes=\"carnet/societes/societe\">\n"
    "    <EDIT node=\"nom\" libelle=\"Nom\"/>\n"
    "  </PANEL>\n"
    "  <PANEL name=\"abandon\" title=\"Abandon\" nodes=\"a/b/c\">\n"
    "    <EDIT node=\"nom\" libelle=\"Nom\"/>\n"
    "  </PANEL>\n"
    "</OMBEL>\n";

// Writes data.xml and ui.xml into `dossier`; returns the data document's path.
QString preparer(const QString& dossier, const QByteArray& donnees = kDonnees,
                 const QByteArray& interface = kInterface)
{
    // Both files go into the same folder. The returned path is the one ecrire gives for data.xml,
    // and it is passed to the window as its only argument.
    ecrire(dossier, QStringLiteral("ui.xml"), interface);
    return ecrire(dossier, QStringLiteral("data.xml"), donnees);
}

// Fixed order of the eleven action names. visibles and grisees keep this order, so every expected
// list in the tests must be written in it too, with VoletPrecedent and Home last.
QList<std::pair<QString, QAction*>> actionsNommees(const TFrmOmbel::Actions& a)
{
    return {{"Premier", a.Premier},     {"Precedent", a.Precedent}, {"Suivant", a.Suivant},
            {"Dernier", a.Dernier},     {"Valider", a.Valider},     {"Annuler", a.Annuler},
            {"Ajouter", a.Ajouter},     {"Supprimer", a.Supprimer}, {"Enregistrer", a.Enregistrer},
            {"VoletPrecedent", a.VoletPrecedent}, {"Home", a.Home}};
}

QStringList visibles(const TFrmOmbel& f)
{
    // Collects the names of the actions currently visible, in actionsNommees order; hidden ones
    // are left out.
    QStringList noms;
    for (const auto& [nom, action] : actionsNommees(f.actions()))
        if (action->isVisible())
            noms << nom;
    return noms;
}

// The visible actions shown greyed.
QStringList grisees(const TFrmOmbel& f)
{
    QStringList noms;
    // A hidden action is left out even when disabled, so this list is always a subset of what
    // visibles returns.
    for (const auto& [nom, action] : actionsNommees(f.actions()))
        if (action->isVisible() && !action->isEnabled())
            noms << nom;
    return noms;
}

// The nine record actions, that is every named action except VoletPrecedent and Home, in
// actionsNommees order.
const QStringList kEnregistrement{"Premier", "Precedent", "Suivant", "Dernier", "Valider",
                                  "Annuler", "Ajouter",   "Supprimer", "Enregistrer"};

}  // namespace

// Each slot starts its own window on files written into a fresh temporary folder, so no test sees
// another's edits. Each *_data slot feeds its rows to the slot of the same name.
class TestFenetre : public QObject {
    Q_OBJECT

private slots:
    void historique();
    void debut();
    void titres();
    void etatsDesActions_data();
    void etatsDesActions();
    void supprimerLeSeul();
    void lienEnEchec_data();
    void lienEnEchec();
    void lienSansSuite_data();
    void lienSansSuite();
    void nomAvecGuillemets();
    void abandonPendantLeChangement();
    void enregistrer();
    void enregistrementRefuse();
    void allerRetour_data();
    void allerRetour();
    void quitter_data();
    void quitter();
    void modifieParUnAutre_data();
    void modifieParUnAutre();
};

// A (on its third record) -> link -> B (on its second) -> back -> A on its
// third -> back -> B on its second.
void TestFenetre::historique()
{
    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());
    // Right after the start there is no previous panel, so the back action is hidden.
    QVERIFY(!f.fenetre.actions().VoletPrecedent->isVisible());

    // Dernier moves to the third contact, so the later returns can show that the history keeps a
    // record other than the first.
    f.fenetre.actions().Dernier->trigger();
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#3"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Chloé"));
    // The click on the link writes the record before the switch.
    f.edit(0)->setText(QStringLiteral("Chloé M."));
    QVERIFY(f.cliquer(QStringLiteral("Sociétés")));
    QCOMPARE(f.messages.liste, QStringList());
    QCOMPARE(f.volet().Nom(), QStringLiteral("societes"));
    // The contact was updated in the document by the click alone, with no Valider. The panel left
    // becomes the previous one, which makes the back action appear.
    QCOMPARE(f.noeud(QStringLiteral("//contact[@id='3']/nom")), QStringLiteral("Chloé M."));
    QCOMPARE(f.fenetre.AncienVolet()->Nom(), QStringLiteral("default"));
    QVERIFY(f.fenetre.actions().VoletPrecedent->isVisible());

    f.fenetre.actions().Suivant->trigger();
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("societe#s2"));
    // Going back writes the record being left.
    f.edit(0)->setText(QStringLiteral("Initech SA"));

    // Going back restores default on contact#3 with the text written before the link. The edit
    // made on s2 is already in the document, because leaving by the back action wrote it.
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#3"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Chloé M."));
    QCOMPARE(f.edit(1)->text(), QStringLiteral("Nantes"));
    QCOMPARE(f.noeud(QStringLiteral("//societe[@id='s2']/nom")), QStringLiteral("Initech SA"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Contacts"));

    // The history holds one step: going back swaps the current and previous panels. A second
    // VoletPrecedent therefore returns to societes on s2 rather than further back.
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("societes"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("societe#s2"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Initech SA"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Sociétés"));

    // The record shown after a return moves like any other.
    f.fenetre.actions().Precedent->trigger();
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("societe#s1"));
    QCOMPARE(f.messages.liste, QStringList());
    QCOMPARE(f.fin.count(), 0);
}

// Home rebuilds "default" on its first record; nothing typed is written.
void TestFenetre::debut()
{
    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());

    f.fenetre.actions().Suivant->trigger();
    f.edit(0)->setText(QStringLiteral("Robert"));
    // The pointer is kept to prove that Home builds a new panel object. The old one stays as the
    // previous panel, still on contact#2.
    const TVolet* premier = &f.volet();
    f.fenetre.actions().Home->trigger();
    QVERIFY(&f.volet() != premier);
    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#1"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Alice"));
    // Bob is unchanged, because Home drops the typed "Robert" instead of writing it.
    QCOMPARE(f.noeud(QStringLiteral("//contact[@id='2']/nom")), QStringLiteral("Bob"));
    QVERIFY(f.fenetre.AncienVolet() == premier);
    QCOMPARE(decrire(f.fenetre.AncienVolet()->Noeud()), QStringLiteral("contact#2"));
    QVERIFY(f.fenetre.actions().VoletPrecedent->isVisible());

    // From another panel too.
    QVERIFY(f.cliquer(QStringLiteral("Sociétés")));
    f.fenetre.actions().Dernier->trigger();
    f.edit(0)->setText(QStringLiteral("Globex"));
    f.fenetre.actions().Home->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#1"));
    // Home dropped "Globex" in the companies panel too, so s2 keeps its original name.
    QCOMPARE(f.noeud(QStringLiteral("//societe[@id='s2']/nom")), QStringLiteral("Initech"));

    // Back from Home: the panel left, on the record it showed.
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("societes"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("societe#s2"));
    QCOMPARE(f.messages.liste, QStringList());
}

// The caption follows "default" only; the title panel follows every panel.
void TestFenetre::titres()
{
    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());
    QCOMPARE(f.fenetre.windowTitle(), QStringLiteral("Contacts"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Contacts"));

    // Suivant runs first so that detail, whose nodes is ".", shows the record default was on:
    // contact#2, Lyon.
    f.fenetre.actions().Suivant->trigger();
    QVERIFY(f.cliquer(QStringLiteral("Détail")));
    QCOMPARE(f.volet().Nom(), QStringLiteral("detail"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#2"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Lyon"));
    // A relative panel opened from default is titled after both, "Contacts - Détail". The window
    // caption keeps default's own title.
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Contacts - Détail"));
    QCOMPARE(f.fenetre.windowTitle(), QStringLiteral("Contacts"));

    // Back to a relative panel: its plain title.
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Contacts"));
    // The second back returns to detail itself, titled plainly. Through all of this the caption
    // stays "Contacts".
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("detail"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Détail"));
    QCOMPARE(f.fenetre.windowTitle(), QStringLiteral("Contacts"));

    f.fenetre.actions().Home->trigger();
    QCOMPARE(f.fenetre.windowTitle(), QStringLiteral("Contacts"));
    // DemanderLien takes a position in default's link list, where 0 is Sociétés. The switch is
    // queued, hence QTRY_COMPARE.
    f.fenetre.DemanderLien(0);
    QTRY_COMPARE(f.volet().Nom(), QStringLiteral("societes"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Sociétés"));
    QCOMPARE(f.fenetre.windowTitle(), QStringLiteral("Contacts"));
    QCOMPARE(f.messages.liste, QStringList());
}

void TestFenetre::etatsDesActions_data()
{
    // Each row holds a UI description and a scenario of steps run after the start: "Home", or
    // "Lien N" with N a link position. It also holds the visible and greyed action names expected
    // at the end, in actionsNommees order.
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QStringList>("scenario");
    QTest::addColumn<QStringList>("visiblesAttendues");
    QTest::addColumn<QStringList>("griseesAttendues");

    // The helpers build a PANEL whose name is also its title and wrap panels in OMBEL. "autre" is
    // a second panel on the companies, without navigation or crd.
    const QByteArray champs = "<EDIT node=\"nom\" libelle=\"Nom\"/><EDIT node=\"ville\" libelle=\"Ville\"/>";
    auto volet = [](const QByteArray& nom, const QByteArray& attributs, const QByteArray& enfants) {
        return "<PANEL name=\"" + nom + "\" title=\"" + nom + "\" " + attributs + ">" + enfants + "</PANEL>";
    };
    auto interface = [](const QByteArray& volets) { return "<OMBEL>" + volets + "</OMBEL>"; };
    const QByteArray tout = "nodes=\"carnet/contacts/contact\" navigation=\"yes\" crd=\"yes\"";
    const QByteArray autre = volet("autre", "nodes=\"carnet/societes/societe\"", "<EDIT node=\"nom\" libelle=\"Nom\"/>");
    const QByteArray versAutre = "<LINK libelle=\"Autre\" dest=\"autre\"/>";
    const QStringList aucune;

    // After the start there is no previous panel, so VoletPrecedent is hidden. After link 0,
    // societes has navigation but no crd, so Ajouter and Supprimer are hidden and the back action
    // appears.
    QTest::newRow("après le démarrage") << kInterface << aucune << (kEnregistrement + QStringList{"Home"}) << aucune;
    QTest::newRow("après un lien") << kInterface << QStringList{"Lien 0"}
                                   << QStringList{"Premier", "Precedent", "Suivant", "Dernier", "Valider",
                                                  "Annuler", "Enregistrer", "VoletPrecedent", "Home"}
                                   << aucune;
    // With a single panel in the description, even two Home steps leave the back action hidden.
    // With a second panel, one Home is enough to show it.
    QTest::newRow("un seul volet, après Début")
        << interface(volet("default", tout, champs)) << QStringList{"Home", "Home"}
        << (kEnregistrement + QStringList{"Home"}) << aucune;
    QTest::newRow("deux volets, après Début")
        << interface(volet("default", tout, champs) + autre) << QStringList{"Home"}
        << (kEnregistrement + QStringList{"VoletPrecedent", "Home"}) << aucune;
    // A default panel without fields shows no record action, even with navigation and crd set:
    // only Home, plus VoletPrecedent after a Home.
    QTest::newRow("liens seulement") << interface(volet("default", tout, versAutre) + autre) << aucune
                                     << QStringList{"Home"} << aucune;
    QTest::newRow("liens seulement, après Début")
        << interface(volet("default", tout, versAutre) + autre) << QStringList{"Home"}
        << QStringList{"VoletPrecedent", "Home"} << aucune;
    QTest::newRow("ni champ ni lien")
        << interface(volet("default", tout, "<!-- vide --><TITRE libelle=\"x\"/>") + autre) << aucune
        << QStringList{"Home"} << aucune;
    // Without the navigation attribute, the four move actions are hidden while the others stay.
    QTest::newRow("sans navigation")
        << interface(volet("default", "nodes=\"carnet/contacts/contact\" crd=\"yes\"", champs)) << aucune
        << QStringList{"Valider", "Annuler", "Ajouter", "Supprimer", "Enregistrer", "Home"} << aucune;
    // Only the exact value "yes" counts. "YES" here, and "Yes" for crd in the next row, hide their
    // actions just like an absent attribute.
    QTest::newRow("navigation YES")
        << interface(volet("default", "nodes=\"carnet/contacts/contact\" navigation=\"YES\" crd=\"yes\"", champs))
        << aucune << QStringList{"Valider", "Annuler", "Ajouter", "Supprimer", "Enregistrer", "Home"} << aucune;
    QTest::newRow("sans crd")
        << interface(volet("default", "nodes=\"carnet/contacts/contact\" navigation=\"yes\" crd=\"Yes\"", champs))
        << aucune
        << QStringList{"Premier", "Precedent", "Suivant", "Dernier", "Valider", "Annuler", "Enregistrer", "Home"}
        << aucune;
    // An empty nodes path gives no record. Every record action stays visible, but all of them
    // except Ajouter are greyed.
    QTest::newRow("sans enregistrement")
        << interface(volet("default", "nodes=\"\" navigation=\"yes\" crd=\"yes\"", champs)) << aucune
        << (kEnregistrement + QStringList{"Home"})
        << QStringList{"Premier", "Precedent", "Suivant", "Dernier", "Valider", "Annuler", "Supprimer",
                       "Enregistrer"};
}

void TestFenetre::etatsDesActions()
{
    QFETCH(QByteArray, interface);
    QFETCH(QStringList, scenario);
    QFETCH(QStringList, visiblesAttendues);
    QFETCH(QStringList, griseesAttendues);

    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path(), kDonnees, interface)});
    QVERIFY(f.demarrer());
    // "Lien 0" splits at the space, so section(u' ', 1) gives "0" and toInt() gives 0. Each step
    // must produce a new current panel; QTRY_VERIFY polls because links are queued, and a step
    // that switches nothing fails the test.
    for (const QString& etape : scenario) {
        const TVolet* avant = f.fenetre.VoletCourant();
        if (etape == QLatin1String("Home"))
            f.fenetre.actions().Home->trigger();
        else
            f.fenetre.DemanderLien(etape.section(u' ', 1).toInt());
        QTRY_VERIFY(f.fenetre.VoletCourant() != avant);
    }
    // No error box may appear before the states are compared.
    QCOMPARE(f.messages.liste, QStringList());
    QCOMPARE(visibles(f.fenetre), visiblesAttendues);
    QCOMPARE(grisees(f.fenetre), griseesAttendues);
}

// Deleting the only record disables at once what needs a record; adding one
// brings them back.
void TestFenetre::supprimerLeSeul()
{
    QTemporaryDir dossier;
    // Only one contact, so the deletion leaves none.
    const QByteArray donnees = "<?ombel ui.xml?><carnet><contacts>"
                               "<contact id=\"1\"><nom>Alice</nom><ville>Paris</ville></contact>"
                               "</contacts></carnet>";
    Fenetre f({preparer(dossier.path(), donnees)});
    QVERIFY(f.demarrer());
    QCOMPARE(grisees(f.fenetre), QStringList());

    // Deleting the only record leaves no current node and removes the contact from the document.
    // Every visible record action except Ajouter becomes greyed at once.
    f.fenetre.actions().Supprimer->trigger();
    QVERIFY(!f.volet().Noeud());
    QCOMPARE(f.fenetre.DocDonnees()->selectNodes(QStringLiteral("//contact")).size(), size_t(0));
    QCOMPARE(grisees(f.fenetre), (QStringList{"Premier", "Precedent", "Suivant", "Dernier", "Valider", "Annuler",
                                              "Supprimer", "Enregistrer"}));
    QVERIFY(f.fenetre.actions().Ajouter->isEnabled());
    // The fields keep what they showed.
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Alice"));

    // The added record has no id attribute, so decrire gives the bare "contact". Its empty nom
    // clears the field that still showed Alice.
    f.fenetre.actions().Ajouter->trigger();
    QCOMPARE(f.messages.liste, QStringList());
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact"));
    QCOMPARE(f.fenetre.DocDonnees()->selectNodes(QStringLiteral("carnet/contacts/contact")).size(), size_t(1));
    QCOMPARE(grisees(f.fenetre), QStringList());
    QCOMPARE(f.edit(0)->text(), QString());
}

void TestFenetre::lienEnEchec_data()
{
    // Each row holds a link text to click and the single message expected.
    QTest::addColumn<QString>("lien");
    QTest::addColumn<QString>("message");

    // Refused before anything is built, and refused halfway through the build.
    QTest::newRow("volet inconnu") << "Nulle part" << "Le volet \"inconnu\" n'existe pas.";
    // Panel "casse" gives its field the width "large", which is not an integer, so building it
    // fails after it has begun.
    QTest::newRow("volet mal construit") << "Mal construit" << "'large' n'est pas une valeur entière correcte.";
}

// A switch that fails shows its error, then the panel that was left, as it
// was and usable.
void TestFenetre::lienEnEchec()
{
    QFETCH(QString, lien);
    QFETCH(QString, message);

    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());
    // A history first: "societes" on its second record is the previous panel.
    QVERIFY(f.cliquer(QStringLiteral("Sociétés")));
    f.fenetre.actions().Suivant->trigger();
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    f.fenetre.actions().Suivant->trigger();
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#2"));
    // The visible actions and the link count are taken before the failing click, so the panel
    // shown afterwards can be compared with the one left.
    const QStringList visiblesAvant = visibles(f.fenetre);
    const int liensAvant = int(f.fenetre.ScrollBox()->findChildren<LibelleLien*>().size());

    QVERIFY(f.cliquer(lien));
    // Exactly one box, the switch's error, and fin stays at zero, so the program goes on.
    QCOMPARE(f.messages.liste, QStringList{message});
    QCOMPARE(f.fin.count(), 0);

    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#2"));
    QVERIFY(f.fenetre.AncienVolet());
    QCOMPARE(f.fenetre.AncienVolet()->Nom(), QStringLiteral("societes"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Contacts"));
    QCOMPARE(f.fenetre.windowTitle(), QStringLiteral("Contacts"));
    QCOMPARE(visibles(f.fenetre), visiblesAvant);
    QCOMPARE(grisees(f.fenetre), QStringList());

    // The rows on screen are the ones of the panel left, and only those.
    QCOMPARE(f.fenetre.ScrollBox()->findChildren<QLineEdit*>().size(), 2);
    QCOMPARE(int(f.fenetre.ScrollBox()->findChildren<LibelleLien*>().size()), liensAvant);
    QVERIFY(f.edit(0));
    // Polled, since the kept fields must be visible again, not only present.
    QTRY_VERIFY(f.edit(0)->isVisibleTo(&f.fenetre));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Bob"));
    QCOMPARE(f.edit(1)->text(), QStringLiteral("Lyon"));

    // Its actions work, and so does the history.
    f.fenetre.actions().Suivant->trigger();
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#3"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Chloé"));
    f.edit(1)->setText(QStringLiteral("Nice"));
    // Valider writes Nice into contact#3, and the test checks it in the document.
    f.fenetre.actions().Valider->trigger();
    QCOMPARE(f.noeud(QStringLiteral("//contact[@id='3']/ville")), QStringLiteral("Nice"));
    // Two backs prove the history survived the failure: first societes on s2, then default on
    // contact#3.
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("societes"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("societe#s2"));
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#3"));
    // And its links.
    QVERIFY(f.cliquer(QStringLiteral("Détail")));
    // detail shows the current record's ville, Nice. The message count is still the single error
    // from the failed link.
    QCOMPARE(f.volet().Nom(), QStringLiteral("detail"));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Nice"));
    QCOMPARE(f.messages.liste.size(), 1);
}

void TestFenetre::lienSansSuite_data()
{
    QTest::addColumn<QString>("lien");   // clicked when not empty
    QTest::addColumn<int>("position");   // asked for otherwise

    // The position is unused when a link text is given.
    QTest::newRow("lien sans dest") << "Sans destination" << -1;
    // 7 is one past default's last link position, since its seven links run from 0 to 6.
    QTest::newRow("position au-delà des liens") << "" << 7;
    QTest::newRow("position très au-delà") << "" << 1000;
}

// A link that names no panel: an error, and nothing else happens.
void TestFenetre::lienSansSuite()
{
    QFETCH(QString, lien);
    QFETCH(int, position);

    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());
    // Dernier moves to contact#3, so a fall back to the first record would show. The document is
    // serialised to prove that nothing is written.
    f.fenetre.actions().Dernier->trigger();
    const TVolet* courant = f.fenetre.VoletCourant();
    const QByteArray avant = f.fenetre.DocDonnees()->serialiser();

    if (!lien.isEmpty()) {
        QVERIFY(f.cliquer(lien));
    } else {
        // With no label to click, the test asks for the position directly and waits for the error
        // box.
        f.fenetre.DemanderLien(position);
        QTRY_COMPARE(f.messages.liste.size(), 1);
    }
    QCOMPARE(f.messages.liste.size(), 1);
    const QString message = f.messages.liste[0];
    // Ends in a full stop, or in a character that needs none.
    QVERIFY2(message.size() > 1 && message.back() <= u'.', qPrintable(message));
    // The text may not contain the word "error" in any letter case.
    QVERIFY(!message.contains(QLatin1String("error"), Qt::CaseInsensitive));
    QCOMPARE(f.fin.count(), 0);
    QVERIFY(f.fenetre.VoletCourant() == courant);
    // No switch ever happened in this window, so there is still no previous panel.
    QVERIFY(!f.fenetre.AncienVolet());
    QCOMPARE(decrire(f.volet().Noeud()), QStringLiteral("contact#3"));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Contacts"));
    QCOMPARE(f.fenetre.DocDonnees()->serialiser(), avant);
    QCOMPARE(f.edit(0)->text(), QStringLiteral("Chloé"));
    QCOMPARE(grisees(f.fenetre), QStringList());
}

// A panel name holding quotes is found as it is written, by every lookup.
void TestFenetre::nomAvecGuillemets()
{
    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());

    // Panel "le " is the start of the quoted name and has another title and no field. The title
    // and the single control prove that the lookup used the whole name, quotes included. That
    // field shows the first company, ACME.
    QVERIFY(f.cliquer(QStringLiteral("Guillemets")));
    QCOMPARE(f.messages.liste, QStringList());
    QCOMPARE(f.volet().Nom(), QStringLiteral("le \"volet\""));
    QCOMPARE(f.fenetre.TitreVolet(), QStringLiteral("Entre guillemets"));
    QCOMPARE(f.volet().NbControles(), 1);
    QCOMPARE(f.edit(0)->text(), QStringLiteral("ACME"));

    f.edit(0)->setText(QStringLiteral("ACME Corp"));
    f.fenetre.actions().Valider->trigger();
    QCOMPARE(f.noeud(QStringLiteral("//societe[@id='s1']/nom")), QStringLiteral("ACME Corp"));

    // Going back to default and then back again rebuilds the quoted panel by its name a second
    // time, on the record it showed and with the validated text.
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("default"));
    f.fenetre.actions().VoletPrecedent->trigger();
    QCOMPARE(f.volet().Nom(), QStringLiteral("le \"volet\""));
    QCOMPARE(f.edit(0)->text(), QStringLiteral("ACME Corp"));
    QCOMPARE(f.messages.liste, QStringList());
}

// The records of the panel shown name a missing parent: the box of the path
// resolution, then the program ends without a further word.
void TestFenetre::abandonPendantLeChangement()
{
    QTemporaryDir dossier;
    Fenetre f({preparer(dossier.path())});
    QVERIFY(f.demarrer());

    // Panel "abandon" selects a/b/c, a path that matches nothing under carnet. The test expects
    // one end request and exactly the path-resolution message.
    QVERIFY(f.cliquer(QStringLiteral("Introuvable")));
    QTRY_COMPARE(f.fin.count(), 1);
    QCOMPARE(f.messages.liste, QStringList{QStringLiteral("La chaîne de sélection \"a/b/c\" n'est pas valide !")});
}

// Saved to the name it was opened under, relative to the folder the program
// started in; Annuler afterwards keeps the saved file.
void TestFenetre::enregistrer()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // canonicalPath resolves links in the temporary path, so it can be compared equal with
    // QDir::currentPath() later on.
    const QString depart = QDir(dossier.path()).canonicalPath();
    ecrire(depart, QStringLiteral("sub/ui.xml"), kInterface);
    ecrire(depart, QStringLiteral("sub/data.xml"), kDonnees);
    // depart becomes the current folder, and the window then gets a path relative to it.
    DossierCourant courant(depart);

    Fenetre f({QStringLiteral("sub/data.xml")});
    QVERIFY(f.demarrer());
    QCOMPARE(QDir::currentPath(), depart);
    f.fenetre.actions().Suivant->trigger();
    f.edit(0)->setText(QStringLiteral("Roberto"));
    f.fenetre.actions().Enregistrer->trigger();
    QCOMPARE(f.messages.liste, QStringList());
    // A save resolved against the data file's own folder would create sub/sub/data.xml, and one
    // that dropped the folder would create data.xml at the top. Neither file may exist.
    QVERIFY(!QFile::exists(depart + QStringLiteral("/sub/sub/data.xml")));
    QVERIFY(!QFile::exists(depart + QStringLiteral("/data.xml")));

    // The saved bytes are kept to check later that leaving with Annuler does not touch the file.
    const QByteArray enregistre = lire(depart + QStringLiteral("/sub/data.xml"));
    const dom::DocumentPtr relu = dom::charger(depart + QStringLiteral("/sub/data.xml"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("//contact[@id='2']/nom")).text(), QStringLiteral("Roberto"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("//contact[@id='3']/nom")).text(), QStringLiteral("Chloé"));
    // The declaration that names the UI description is kept.
    QCOMPARE(relu->node().firstChild().nodeName(), QStringLiteral("ombel"));

    // Edits after the save go nowhere when the program is left with Annuler.
    f.edit(0)->setText(QStringLiteral("Perdu"));
    // A real click on Annuler must close the window.
    QTest::mouseClick(f.fenetre.BtAnnuler(), Qt::LeftButton);
    QVERIFY(!f.fenetre.isVisible());
    QCOMPARE(lire(depart + QStringLiteral("/sub/data.xml")), enregistre);
    QCOMPARE(f.messages.liste, QStringList());
}

// A data file marked read-only: the error, the file as it was, and OK does not
// close the window.
void TestFenetre::enregistrementRefuse()
{
    QTemporaryDir dossier;
    const QString fichier = preparer(dossier.path());
    const QByteArray original = lire(fichier);
    // Read bits only, which takes away the owner's write access.
    QVERIFY(QFile::setPermissions(fichier, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    Fenetre f({fichier});
    QVERIFY(f.demarrer());
    f.edit(0)->setText(QStringLiteral("Alicia"));
    // Enregistrer first writes the record into the document, then fails to write the file. The
    // result is one box and an unchanged file.
    f.fenetre.actions().Enregistrer->trigger();
    QCOMPARE(f.messages.liste.size(), 1);
    QVERIFY(f.messages.liste[0].size() > 1);
    QCOMPARE(lire(fichier), original);
    // The record was written into the document all the same.
    QCOMPARE(f.noeud(QStringLiteral("//contact[@id='1']/nom")), QStringLiteral("Alicia"));

    // OK tries the save again and fails again, giving a second box. The window stays open because
    // nothing was saved.
    QTest::mouseClick(f.fenetre.BtOK(), Qt::LeftButton);
    QCOMPARE(f.messages.liste.size(), 2);
    QVERIFY(f.fenetre.isVisible());
    QCOMPARE(lire(fichier), original);
    QCOMPARE(f.fin.count(), 0);
    // Hidden and System files are listed too, so any file the failed saves left beside the two
    // originals would show.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"data.xml", "ui.xml"}));

    // Write access is given back to the owner before the temporary folder is removed at the end of
    // the scope.
    QFile::setPermissions(fichier, QFile::ReadOwner | QFile::WriteOwner);
}

void TestFenetre::allerRetour_data()
{
    QTest::addColumn<QByteArray>("encodage");   // empty: UTF-8 without declaration
    QTest::addColumn<QString>("valeur");

    // The rows cover characters XML must escape, the CDATA end "]]>", accented characters, and
    // characters outside Latin-1 in a Latin-1 document.
    QTest::newRow("caractères réservés") << QByteArray("UTF-8") << "A & B < C > \"D\" 'E'";
    QTest::newRow("fin de section CDATA") << QByteArray("UTF-8") << "x ]]> y <![CDATA[ z";
    QTest::newRow("accents en UTF-8") << QByteArray("UTF-8") << "Zoé, Ærøskøbing, ça";
    QTest::newRow("accents en UTF-8 sans déclaration") << QByteArray() << "Zoé, Ærøskøbing, ça & <là>";
    QTest::newRow("accents en ISO-8859-1") << QByteArray("ISO-8859-1") << "Zoé, Ærøskøbing, ça & <là>";
    QTest::newRow("hors Latin-1 en ISO-8859-1") << QByteArray("ISO-8859-1") << "Cœur à 5 € ]]> \"fin\"";
}

// What is typed is what is saved and what is read back, in the document's
// own encoding.
void TestFenetre::allerRetour()
{
    QFETCH(QByteArray, encodage);
    QFETCH(QString, valeur);

    // texte is the document as characters. donnees encodes it in the encoding it declares: Latin-1
    // for the ISO-8859-1 rows, UTF-8 otherwise, including the row without a declaration.
    const bool latin1 = encodage == "ISO-8859-1";
    const QString texte = (encodage.isEmpty() ? QString() : QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n")
                                                                .arg(QString::fromLatin1(encodage)))
                          + QStringLiteral("<?ombel ui.xml?>\n"
                                           "<fiches><fiche code=\"c1\"><nom>Départ</nom><ville>Orléans</ville></fiche>"
                                           "</fiches>\n");
    const QByteArray donnees = latin1 ? texte.toLatin1() : texte.toUtf8();
    // Position 1 edits the code attribute, so each value is checked both as element text and as
    // attribute text.
    const QByteArray interface = "<OMBEL><PANEL name=\"default\" title=\"Fiches\" nodes=\"fiches/fiche\">"
                                 "<EDIT node=\"nom\" libelle=\"Nom\"/>"
                                 "<EDIT node=\"@code\" libelle=\"Code\"/>"
                                 "<EDIT node=\"ville\" libelle=\"Ville\"/>"
                                 "</PANEL></OMBEL>";
    QTemporaryDir dossier;
    const QString fichier = preparer(dossier.path(), donnees, interface);

    {
        // This first window lives in its own block, so it is destroyed before the file is read and
        // opened again.
        Fenetre f({fichier});
        QVERIFY(f.demarrer());
        QCOMPARE(f.edit(0)->text(), QStringLiteral("Départ"));
        QCOMPARE(f.edit(2)->text(), QStringLiteral("Orléans"));
        f.edit(0)->setText(valeur);
        f.edit(1)->setText(valeur);
        f.fenetre.actions().Enregistrer->trigger();
        QCOMPARE(f.messages.liste, QStringList());
    }

    const QByteArray enregistre = lire(fichier);
    if (latin1) {
        // A Latin-1 save must keep an XML declaration naming the encoding, compared upper-cased.
        // It must write é as the single byte E9 rather than the two UTF-8 bytes C3 A9.
        QVERIFY2(enregistre.startsWith("<?xml"), enregistre.constData());
        QVERIFY(enregistre.left(enregistre.indexOf("?>")).toUpper().contains("ISO-8859-1"));
        QVERIFY(enregistre.contains("Orl\xE9" "ans"));
        QVERIFY(!enregistre.contains("Orl\xC3\xA9" "ans"));
    } else {
        // The whole saved file must decode as valid UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decode = utf8.decode(enregistre);
        QVERIFY(!utf8.hasError());
        // Written as it was read: UTF-8 characters, not character references.
        QVERIFY2(enregistre.contains("Orl\xC3\xA9" "ans"), enregistre.constData());
    }
    // Reading back must give the typed value exactly, even characters Latin-1 cannot hold. ville,
    // never edited, must survive unchanged.
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(relu->selectSingleNode(QStringLiteral("fiches/fiche/nom")).text(), valeur);
    QCOMPARE(relu->selectSingleNode(QStringLiteral("fiches/fiche/@code")).text(), valeur);
    QCOMPARE(relu->selectSingleNode(QStringLiteral("fiches/fiche/ville")).text(), QStringLiteral("Orléans"));

    // And the program shows it again as it was typed.
    Fenetre f({fichier});
    QVERIFY(f.demarrer());
    QCOMPARE(f.edit(0)->text(), valeur);
    QCOMPARE(f.edit(1)->text(), valeur);
    QCOMPARE(f.edit(2)->text(), QStringLiteral("Orléans"));
}

void TestFenetre::quitter_data()
{
    // maniere selects the way out, and enregistre says whether the file should change.
    QTest::addColumn<QString>("maniere");
    QTest::addColumn<bool>("enregistre");

    QTest::newRow("bouton Annuler") << "Annuler" << false;
    QTest::newRow("case de fermeture") << "fermer" << false;
    QTest::newRow("bouton OK") << "OK" << true;
}

// Only OK saves; every way out closes the window without a question.
void TestFenetre::quitter()
{
    QFETCH(QString, maniere);
    QFETCH(bool, enregistre);

    QTemporaryDir dossier;
    const QString fichier = preparer(dossier.path());
    const QByteArray original = lire(fichier);

    Fenetre f({fichier});
    QVERIFY(f.demarrer());
    // nom is validated into the document while ville is only typed. The OK row therefore also
    // checks that the pending field is written before the save.
    f.edit(0)->setText(QStringLiteral("Alicia"));
    f.fenetre.actions().Valider->trigger();
    f.edit(1)->setText(QStringLiteral("Lille"));

    // close() returns true only when the close is accepted.
    if (maniere == QLatin1String("Annuler"))
        QTest::mouseClick(f.fenetre.BtAnnuler(), Qt::LeftButton);
    else if (maniere == QLatin1String("OK"))
        QTest::mouseClick(f.fenetre.BtOK(), Qt::LeftButton);
    else
        QVERIFY(f.fenetre.close());

    QVERIFY(!f.fenetre.isVisible());
    // No question box may be left open after any way out.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(f.messages.liste, QStringList());
    // Annuler and the close box leave the file byte for byte as it was written.
    if (!enregistre) {
        QCOMPARE(lire(fichier), original);
        return;
    }
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(relu->selectSingleNode(QStringLiteral("//contact[@id='1']/nom")).text(), QStringLiteral("Alicia"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("//contact[@id='1']/ville")).text(), QStringLiteral("Lille"));
}

void TestFenetre::modifieParUnAutre_data()
{
    QTest::addColumn<QString>("changement");  // what the other program does
    QTest::addColumn<QString>("commande");    // Enregistrer or OK
    QTest::addColumn<QString>("reponse");     // the button clicked; empty: no question expected
    QTest::addColumn<bool>("enregistre");

    // "Oui" and "Non" are button texts of the question box. The OK rows expect the same question
    // on the way out.
    QTest::newRow("modifié, Oui") << "modifie" << "Enregistrer" << "Oui" << true;
    QTest::newRow("modifié, Non") << "modifie" << "Enregistrer" << "Non" << false;
    QTest::newRow("modifié, OK puis Non") << "modifie" << "OK" << "Non" << false;
    QTest::newRow("modifié, OK puis Oui") << "modifie" << "OK" << "Oui" << true;
    // "Lyon" becomes "Lyom", which keeps the file size, so the change cannot be seen by size
    // alone.
    QTest::newRow("même taille, autres octets") << "meme taille" << "Enregistrer" << "Non" << false;
    // The file's own bytes are rewritten with a later time, and no question is expected.
    QTest::newRow("touché sans changement") << "touche" << "Enregistrer" << QString() << true;
    // The file is gone, and the save goes ahead without asking.
    QTest::newRow("supprimé") << "supprime" << "Enregistrer" << QString() << true;
    // The other program rewrites the same bytes, but only after a first save of this window.
    QTest::newRow("déjà enregistré une fois") << "aucun" << "Enregistrer" << QString() << true;
}

// Another program changes the file while it is open: the save asks before it
// replaces that change; Non saves nothing and keeps the window open.
void TestFenetre::modifieParUnAutre()
{
    QFETCH(QString, changement);
    QFETCH(QString, commande);
    QFETCH(QString, reponse);
    QFETCH(bool, enregistre);

    QTemporaryDir dossier;
    const QString fichier = preparer(dossier.path());
    Fenetre f({fichier});
    QVERIFY(f.demarrer());
    // For "aucun" the file's state is taken again by this first save. The later rewrite then only
    // repeats its bytes.
    if (changement == QLatin1String("aucun")) {
        f.fenetre.actions().Enregistrer->trigger();  // the state is taken again after a save
        QCOMPARE(f.messages.liste, QStringList());
    }
    f.edit(0)->setText(QStringLiteral("Alicia"));

    // autre is what the other program writes. For "touche" and "aucun" these are the file's own
    // bytes.
    QByteArray autre = lire(fichier);
    if (changement == QLatin1String("modifie"))
        autre.replace("Lyon", "Lyon 3e");
    else if (changement == QLatin1String("meme taille"))
        autre.replace("Lyon", "Lyom");
    if (changement == QLatin1String("supprime")) {
        QVERIFY(QFile::remove(fichier));
    } else {
        // The other program's content is written under the name preparer used.
        ecrire(dossier.path(), QStringLiteral("data.xml"), autre);
        // Even a file system with coarse times sees the change.
        QFile touche(fichier);
        QVERIFY(touche.open(QIODevice::ReadWrite));
        // The modification time is pushed five seconds ahead. On a file system that keeps one- or
        // two-second times, a rewrite in the same second would otherwise keep the old time.
        QVERIFY(touche.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }

    // Records the question box seen: how many were shown, its text and title, and the text of its
    // default button.
    struct {
        int questions = 0;
        QString texte;
        QString titre;
        QString parDefaut;
    } vu;
    // When no question is expected, a SansDialogue stays alive through the command, and its
    // ouverts count must stay zero. Otherwise the handler below answers the box.
    std::optional<ombel::test::SansDialogue> aucuneQuestion;
    if (reponse.isEmpty())
        aucuneQuestion.emplace();
    else
        quandDialogue([&](QDialog* d) {
        // Any dialog that is not a message box is rejected, so the test cannot wait on it.
        auto* boite = qobject_cast<QMessageBox*>(d);
        if (!boite) {
            d->reject();
            return;
        }
        ++vu.questions;
        vu.texte = boite->text();
        vu.titre = boite->windowTitle();
        vu.parDefaut = boite->defaultButton() ? boite->defaultButton()->text() : QString();
        // Clicks the button whose text is the row's answer. With no match the box is left open.
        for (QAbstractButton* bouton : boite->buttons())
            if (bouton->text() == reponse)
                bouton->click();
    });
    // OK saves and then closes; Enregistrer only saves.
    if (commande == QLatin1String("OK"))
        QTest::mouseClick(f.fenetre.BtOK(), Qt::LeftButton);
    else
        f.fenetre.actions().Enregistrer->trigger();

    QCOMPARE(f.messages.liste, QStringList());
    if (reponse.isEmpty()) {
        QCOMPARE(aucuneQuestion->ouverts, 0);
    } else {
        QCOMPARE(vu.questions, 1);
        QCOMPARE(vu.titre, QStringLiteral("OMBEL"));
        QCOMPARE(vu.texte, QStringLiteral("Le fichier « %1 » a été modifié par un autre programme depuis son "
                                          "ouverture. L'enregistrer quand même et remplacer ces modifications ?")
                               .arg(fichier));
        // "Non" is the default button, so Enter keeps the other program's change.
        QCOMPARE(vu.parDefaut, QStringLiteral("Non"));
    }
    // The window closes only when OK's save went through. After Non it stays open.
    QCOMPARE(f.fenetre.isVisible(), !(commande == QLatin1String("OK") && enregistre));
    if (!enregistre) {
        // Non leaves the other program's bytes in place.
        QCOMPARE(lire(fichier), autre);
        return;
    }
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(relu->selectSingleNode(QStringLiteral("//contact[@id='1']/nom")).text(), QStringLiteral("Alicia"));
    // A save takes the file's state again: the next save does not ask.
    if (commande == QLatin1String("Enregistrer")) {
        f.edit(0)->setText(QStringLiteral("Alice"));
        f.fenetre.actions().Enregistrer->trigger();
        // The question count must not grow: the second save sees the file as this window last
        // wrote it.
        QCOMPARE(vu.questions, reponse.isEmpty() ? 0 : 1);
        if (aucuneQuestion)
            QCOMPARE(aucuneQuestion->ouverts, 0);
        QCOMPARE(dom::charger(fichier)->selectSingleNode(QStringLiteral("//contact[@id='1']/nom")).text(),
                 QStringLiteral("Alice"));
    }
}

// QTEST_MAIN builds the application the widgets need and runs each private slot in the order
// declared.
QTEST_MAIN(TestFenetre)
#include "tst_fenetre.moc"

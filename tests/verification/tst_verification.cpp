// The checker of UI descriptions: one fault per case, the exact line printed
// and the resulting status; the examples come out clean; nothing is written.

#include "dom/chargement.h"
#include "dom/relaxng.h"
#include "dom/xpath.h"
#include "engine/verification/schema.h"
#include "engine/verification/verificateur.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombel::verification;

namespace {

// Writes `contenu` to `dossier/nom` and returns that path. It does not create the folder, so
// `dossier` must already exist; every caller here passes a live QTemporaryDir.
QString ecrire(const QString& dossier, const QString& nom, const QByteArray& contenu)
{
    // The path is joined with '/', which is exactly the prefix Sortie later strips, so a file
    // written here prints as "ui.xml:3: …".
    const QString chemin = dossier + u'/' + nom;
    QFile fichier(chemin);
    // A short write counts as a failure just like a failed open. qFatal ends the whole run, since
    // no row could be judged against a fixture that is only half written.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
        qFatal("cannot write %s", qPrintable(chemin));
    return chemin;
}

// The lines printed, with the folder taken off the file names.
QString Sortie(const Bilan& bilan, const QString& dossier)
{
    // One entry per Constat, in the order the Bilan holds them. The expected strings list several
    // lines in increasing line order.
    QStringList lignes;
    // QString::remove drops every occurrence of "folder/", not just the leading one. A file name
    // quoted inside a message, such as a parser error, comes out bare as well.
    for (const Constat& constat : bilan.constats)
        lignes << Formater(constat).remove(dossier + u'/');
    // Lines are joined with '\n' and no trailing newline. An empty Bilan gives an empty string,
    // which is what the QString() in the clean rows is compared against.
    return lignes.join(u'\n');
}

QByteArray ui(const char* panneaux) { return QByteArray("<OMBEL>\n") + panneaux + "</OMBEL>\n"; }

// A panel "default" on base/fiche with one field, lines 2 to 4 after <OMBEL>.
constexpr const char* kDefaut = "<PANEL name=\"default\" title=\"Fiches\" nodes=\"base/fiche\">\n"
                                "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
                                "</PANEL>\n";

// SHA-256 of the file's bytes, or an empty array when the file cannot be opened. rienNEstEcrit
// compares these before and after a check to see whether a byte changed.
QByteArray empreinte(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The whole file is read into memory; fixtures here are a few hundred bytes.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// QtTest runs each private slot as one test. A slot with a matching "_data" slot runs once per row
// of that table, and reads the row's columns with QFETCH.
class TestVerification : public QObject {
    Q_OBJECT

private slots:
    // Rows hold one faulty UI description each, with the exact output and status expected when it
    // is checked without data.
    void interfaceFautive_data();
    void interfaceFautive();
    // Rows pair a UI description with a data document, for faults that show only once records are
    // visited.
    void donneesFautives_data();
    void donneesFautives();
    void exemplesPropres_data();
    void exemplesPropres();
    // Rows hold the UI descriptions other test programs build on, kept in step with what the
    // checker says of them.
    void interfacesDesTests_data();
    void interfacesDesTests();
    void toutLesEnregistrements();
    // Rows say which of the two input files is missing.
    void fichierIllisible_data();
    void fichierIllisible();
    void rienNEstEcrit();
    // Rows pair an XPath expression with the message its check throws, empty when it is accepted.
    void expressionVerifiee_data();
    void expressionVerifiee();
    void schemaSurLeDisque();
    void resume_data();
    void resume();
};

// The status column takes 0 when the output is empty or holds only "attention" lines, and 1 as
// soon as one line is an error. A panel reachable by nothing is a warning with status 0; a link to
// an absent panel is an error with status 1.
void TestVerification::interfaceFautive_data()
{
    // Raw bytes, so a row can also be XML that is not well formed.
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<int>("statut");

    // The baseline: kDefaut alone must print nothing.
    QTest::newRow("propre") << ui(kDefaut) << QString() << 0;
    QTest::newRow("pas de default")
        << ui("<PANEL name=\"fiches\" title=\"Fiches\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:1: aucun volet ne s'appelle \"default\" : au démarrage le programme dirait « Le volet "
           "\"default\" n'existe pas » et s'arrêterait"
        << 1;
    QTest::newRow("deux volets de même nom")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\"><LINK caption=\"B\" dest=\"b\"/></PANEL>\n"
              "<PANEL name=\"b\" title=\"B\" nodes=\"base/autre\"/>\n"
              "<PANEL name=\"b\" title=\"B bis\" nodes=\"base/autre\"/>\n")
        << "ui.xml:4: un volet \"b\" existe déjà ligne 3 : celui-ci ne sera jamais affiché" << 1;
    QTest::newRow("lien vers un volet absent")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<LINK caption=\"Ailleurs\" dest=\"ailleurs\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le lien mène au volet \"ailleurs\", qui n'existe pas" << 1;
    // A LISTBOX subpanel naming an absent panel is checked like a link destination.
    QTest::newRow("sous-volet absent")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/liste\">\n"
              "<LISTBOX node=\"e\" caption=\"Entrées\" subpanel=\"entree\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: la liste ouvre le volet \"entree\", qui n'existe pas" << 1;
    // A panel no link or list reaches is only a warning, so status stays 0 even though a line is
    // printed.
    QTest::newRow("volet inaccessible")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\"/>\n"
              "<PANEL name=\"seul\" title=\"Seul\" nodes=\"base/autre\"/>\n")
        << "ui.xml:3: attention : le volet \"seul\" n'est accessible depuis \"default\" par aucun lien ni aucune "
           "liste"
        << 0;
    // A non-integer width is an error: the message says the panel could not be displayed at all.
    QTest::newRow("largeur non entière")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\" width=\"large\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: width=\"large\" : 'large' n'est pas une valeur entière correcte ; le volet ne pourra pas "
           "s'afficher"
        << 1;
    // An empty height gets the same integer message as a word, quoting the empty value as ''.
    QTest::newRow("hauteur vide")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<MEMO node=\"note\" caption=\"Note\" height=\"\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: height=\"\" : '' n'est pas une valeur entière correcte ; le volet ne pourra pas s'afficher"
        << 1;
    // Sizes must fall in 1 to 5000 pixels; 0 is just below that range.
    QTest::newRow("largeur nulle")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\" width=\"0\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: width=\"0\" : la taille en pixels doit être comprise entre 1 et 5000" << 1;
    // 90000 is far above the 5000 limit, on a LISTBOX this time.
    QTest::newRow("hauteur démesurée")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/liste\">\n"
              "<LISTBOX node=\"e\" caption=\"Entrées\" height=\"90000\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: height=\"90000\" : la taille en pixels doit être comprise entre 1 et 5000" << 1;
    // Columns must fall in 1 to 16; 17 is the first value outside.
    QTest::newRow("colonnes hors limites")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<RADIOGROUP node=\"@etat\" caption=\"État\" items=\"a|b\" columns=\"17\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: columns=\"17\" : le nombre de colonnes doit être compris entre 1 et 16" << 1;
    // An unclosed predicate fails to parse. The text after the attribute is the same message
    // expressionVerifiee expects from dom::xpath::verifier.
    QTest::newRow("XPath incorrect")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"adresse[\" caption=\"Adresse\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: node=\"adresse[\" : L'expression de sélection \"adresse[\" n'est pas correcte : "
           "expression incorrecte"
        << 1;
    QTest::newRow("motif qui ne désigne pas des nœuds")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"count(base/fiche)\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: nodes=\"count(base/fiche)\" : L'expression de sélection \"count(base/fiche)\" n'est pas "
           "correcte : elle ne désigne pas des nœuds"
        << 1;
    // tel[2] is valid XPath, but its last step cannot be created when it matches nothing, so it is
    // an error.
    QTest::newRow("dernière étape avec prédicat")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"tel[2]\" caption=\"Second téléphone\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: node=\"tel[2]\" : s'il ne désigne rien, ce chemin ne peut pas être créé : sa dernière "
           "étape \"tel[2]\" n'est ni un nom d'élément ni un attribut (@nom)"
        << 1;
    // //fiche would need a second root element to be created.
    QTest::newRow("chemin vers un second élément racine")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"//fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: nodes=\"//fiche\" : s'il ne désigne rien, ce chemin ne peut pas être créé : il faudrait "
           "un second élément racine"
        << 1;
    // An empty node attribute is flagged because, per the message, display would be abandoned with
    // no message at all.
    QTest::newRow("chemin vide")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"\" caption=\"Rien\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: node=\"\" : un chemin vide ne désigne rien et ne peut pas être créé ; le programme "
           "abandonnerait l'affichage sans message"
        << 1;
    // A pattern starting with "." reads from the previous panel, and "default" is shown first,
    // when there is none.
    QTest::newRow("motif relatif sur default")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"./fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: nodes=\"./fiche\" sur le volet \"default\" : un motif commençant par \".\" part du volet "
           "précédent, et au démarrage il n'y en a pas"
        << 1;
    // Attribute order matters here: with caption first, the message says Ajouter would take
    // caption as the field's path.
    QTest::newRow("node pas en premier")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT caption=\"Nom\" node=\"@nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le premier attribut d'un champ doit être node, pas caption=\"Nom\" : Ajouter le prendrait "
           "pour le chemin du champ"
        << 1;
    // A field with no node attribute, here a DATE, is an error even though its other attributes
    // are fine.
    QTest::newRow("champ sans node")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<DATE caption=\"Né le\" width=\"100\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le champ DATE n'a pas d'attribut node" << 1;
    // The label is looked up by position, as the second attribute, so a lone node attribute leaves
    // none.
    QTest::newRow("champ sans libellé")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le champ EDIT n'a pas de libellé : c'est son deuxième attribut" << 1;
    // width in second place is named as the label the program would read.
    QTest::newRow("largeur à la place du libellé")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" width=\"80\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le libellé d'un champ est son deuxième attribut : ici width=\"80\"" << 1;
    // For LINK the order is reversed: the label comes first and dest after it.
    QTest::newRow("lien dest en premier")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<LINK dest=\"default\" caption=\"Encore\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le libellé d'un lien est son premier attribut : ici dest=\"default\"" << 1;
    // A link missing its dest attribute is an error.
    QTest::newRow("lien sans dest")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<LINK caption=\"Nulle part\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: le lien n'a pas d'attribut dest" << 1;
    // A PANEL missing title is reported on the PANEL's line.
    QTest::newRow("volet sans title")
        << ui("<PANEL name=\"default\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: le volet \"default\" n'a pas d'attribut title" << 1;
    // Lines starting with "schéma :" come from the RelaxNG check; a misspelled PANEL attribute is
    // an error.
    QTest::newRow("attribut inconnu du volet")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\" navigaton=\"yes\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: schéma : l'attribut navigaton n'est pas un attribut de PANEL" << 1;
    // An unknown element directly under OMBEL is rejected by the schema at its own line, 5.
    QTest::newRow("élément inconnu sous OMBEL")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n"
              "<PANNEL name=\"autre\" title=\"B\" nodes=\"base/autre\"/>\n")
        << "ui.xml:5: schéma : l'élément PANNEL n'a pas sa place ici" << 1;
    // An unknown element inside a panel is only a warning: the message says it shows as an empty
    // row.
    QTest::newRow("élément inconnu dans un volet")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDTI node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: attention : l'élément EDTI n'est pas un champ : le volet l'affiche comme une rangée vide"
        << 0;
    // The comment is reported at its own line, 3, and since it only adds an empty row, status
    // stays 0.
    QTest::newRow("commentaire dans un volet")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<!-- à faire -->\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: attention : un commentaire dans un volet s'affiche comme une rangée vide" << 0;
    // Text keeps the blanks around it: each shows as an empty row too.
    QTest::newRow("texte dans un volet")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/> à remplir\n"
              "<EDIT node=\"@code\" caption=\"Code\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: attention : du texte dans un volet s'affiche comme une rangée vide\n"
           "ui.xml:5: attention : parce que ce volet contient du texte, ce blanc entre deux éléments s'affiche aussi "
           "comme une rangée vide"
        << 0;
    // A misspelled field attribute is a warning: the message says the program does not read it in
    // an EDIT.
    QTest::newRow("attribut de champ inconnu")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\" widht=\"80\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: attention : l'attribut widht n'est pas lu par le programme dans un EDIT" << 0;
    // navigation is compared case-sensitively; "Yes" is read as no, which is only a warning.
    QTest::newRow("navigation presque yes")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\" navigation=\"Yes\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: attention : navigation=\"Yes\" : seule la valeur \"yes\", écrite ainsi, est comprise ; "
           "celle-ci vaut non"
        << 0;
    // nodes="" leaves the panel with no record, which is a warning, not an error.
    QTest::newRow("volet sans enregistrement")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: attention : nodes=\"\" : le volet n'a pas d'enregistrement, ses champs resteront vides"
        << 0;
    // New list entries are named after node, so "tels/tel" is refused; it must be a single element
    // name.
    QTest::newRow("liste au chemin composé")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<LISTBOX node=\"tels/tel\" caption=\"Téléphones\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: node=\"tels/tel\" : les entrées que la liste ajoute portent ce nom, qui doit être un "
           "simple nom d'élément"
        << 1;
    // crd="yes" on a "./" pattern is an error, because Ajouter would look for the parent from the
    // document root.
    QTest::newRow("ajout sur motif relatif")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\"><LINK caption=\"B\" dest=\"b\"/></PANEL>\n"
              "<PANEL name=\"b\" title=\"B\" nodes=\"./adresse\" crd=\"yes\">\n"
              "<EDIT node=\"ville\" caption=\"Ville\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: crd=\"yes\" avec nodes=\"./adresse\" : Ajouter ne suit pas un motif relatif, il chercherait "
           "le parent des enregistrements depuis la racine du document"
        << 1;
    // A one-step nodes such as "fiche" has no parent part, so Ajouter would not know where to add.
    QTest::newRow("ajout sans parent")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"fiche\" crd=\"yes\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << "ui.xml:2: crd=\"yes\" avec nodes=\"fiche\" : Ajouter a besoin d'un motif parent/enregistrement pour "
           "savoir où ajouter"
        << 1;
    // On a crd panel a field path like "adresse/@ville" is refused, since Ajouter would create it
    // under that whole name.
    QTest::newRow("ajout d'un champ au chemin composé")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\" crd=\"yes\">\n"
              "<EDIT node=\"adresse/@ville\" caption=\"Ville\"/>\n"
              "</PANEL>\n")
        << "ui.xml:3: node=\"adresse/@ville\" sur un volet crd=\"yes\" : Ajouter crée le champ sous ce nom "
           "entier, qui n'est ni un nom d'élément ni un attribut (@nom) ; le nouvel enregistrement resterait "
           "incomplet"
        << 1;
    // Built without ui() so the file can be malformed. The parser's own message names "ui.xml"
    // because Sortie also strips the folder inside the message text.
    QTest::newRow("mal formée")
        << QByteArray("<OMBEL>\n<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n</OMBEL>\n")
        << "ui.xml:3: Parse error 4C at " + QStringLiteral("ui.xml") + ":3: la balise de fin « OMBEL » ne ferme "
           "pas l'élément « PANEL » ouvert ligne 2"
        << 1;
}

// Each row writes ui.xml into a fresh temporary folder and checks it with no data document. The
// folder and its file go away when `dossier` leaves scope.
void TestVerification::interfaceFautive()
{
    QFETCH(QByteArray, interface);
    QFETCH(QString, attendu);
    QFETCH(int, statut);
    QTemporaryDir dossier;
    // The braces fill Verifier's argument in order: UI path, data path (empty here), whether to
    // visit every record, and a progress callback (none here).
    const Bilan bilan = Verifier({ecrire(dossier.path(), QStringLiteral("ui.xml"), interface), {}, false, {}});
    QCOMPARE(Sortie(bilan, dossier.path()), attendu);
    QCOMPARE(bilan.statut, statut);
}

// Same shape as interfaceFautive_data, plus the data document. Data faults carry a "(dans …)"
// context naming the node where the path was evaluated.
void TestVerification::donneesFautives_data()
{
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<int>("statut");

    // Line map: PANEL default 2, EDIT @nom 3, LINK 4, PANEL adresse 6, EDIT ville 7. The second
    // panel is relative, so it is evaluated from default's record.
    const QByteArray adresse = ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
                                  "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
                                  "<LINK caption=\"Adresse\" dest=\"adresse\"/>\n"
                                  "</PANEL>\n"
                                  "<PANEL name=\"adresse\" title=\"Adresse\" nodes=\"./adresse\">\n"
                                  "<EDIT node=\"ville\" caption=\"Ville\"/>\n"
                                  "</PANEL>\n");
    // The data names its UI description in an "ombel" processing instruction, and every path
    // resolves, so nothing is printed.
    QTest::newRow("propre") << adresse
                            << QByteArray("<?ombel ui.xml?><base><fiche nom=\"a\"><adresse><ville>V</ville>"
                                          "</adresse></fiche></base>")
                            << QString() << 0;
    // @nom is missing from the record, which is a warning because display creates it. The context
    // is the record /base/fiche.
    QTest::newRow("nœud créé à l'affichage")
        << adresse << QByteArray("<?ombel ui.xml?><base><fiche><adresse><ville/></adresse></fiche></base>")
        << "ui.xml:3: attention : node=\"@nom\" ne désigne rien : le programme créera ce nœud à l'affichage "
           "(dans /base/fiche)"
        << 0;
    // Both lines are warnings. After ./adresse is missing, ville is still evaluated in
    // /base/fiche/adresse, as though adresse had been created.
    QTest::newRow("enregistrement relatif créé")
        << adresse << QByteArray("<?ombel ui.xml?><base><fiche nom=\"a\"/></base>")
        << "ui.xml:6: attention : nodes=\"./adresse\" ne désigne rien : le programme créera ce nœud à "
           "l'affichage (dans /base/fiche)\n"
           "ui.xml:7: attention : node=\"ville\" ne désigne rien : le programme créera ce nœud à l'affichage "
           "(dans /base/fiche/adresse)"
        << 0;
    // Two levels missing cannot be created, so this is an error. The message quotes what the
    // program would say before giving up.
    QTest::newRow("deux niveaux manquants")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
              "<EDIT node=\"adresse/ville\" caption=\"Ville\"/>\n"
              "</PANEL>\n")
        << QByteArray("<?ombel ui.xml?><base><fiche/></base>")
        << "ui.xml:3: node=\"adresse/ville\" ne désigne rien et ne peut pas être créé : le programme dirait « La "
           "chaîne de sélection \"adresse/ville\" n'est pas valide ! » et abandonnerait (dans /base/fiche)"
        << 1;
    // The record pattern itself matches nothing and cannot be created; its context is the document
    // root "/".
    QTest::newRow("enregistrement introuvable")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiches/fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << QByteArray("<?ombel ui.xml?><base/>")
        << "ui.xml:2: nodes=\"base/fiches/fiche\" ne désigne rien et ne peut pas être créé : le programme dirait "
           "« La chaîne de sélection \"base/fiches/fiche\" n'est pas valide ! » et abandonnerait (dans /)"
        << 1;
    // "fiche" is evaluated from the root, where <base> already sits. Creating it would need a
    // second root element.
    QTest::newRow("second élément racine")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"fiche\">\n"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
              "</PANEL>\n")
        << QByteArray("<?ombel ui.xml?><base/>")
        << "ui.xml:2: nodes=\"fiche\" : le programme dirait « Le document a déjà un élément racine : un second "
           "élément ne peut pas y être ajouté » (dans /)"
        << 1;
    // The first tel has no type attribute, the second has one, so one warning is printed, naming
    // the entry tel[1].
    QTest::newRow("sous-volet sur une entrée")
        << ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/tels\">\n"
              "<LISTBOX node=\"tel\" caption=\"Téléphones\" subpanel=\"tel\"/>\n"
              "</PANEL>\n"
              "<PANEL name=\"tel\" title=\"Téléphone\" nodes=\".\">\n"
              "<RADIOGROUP node=\"@type\" caption=\"Type\" items=\"fixe|portable\"/>\n"
              "</PANEL>\n")
        << QByteArray("<?ombel ui.xml?><base><tels><tel>01</tel><tel type=\"fixe\">02</tel></tels></base>")
        << "ui.xml:6: attention : node=\"@type\" ne désigne rien : le programme créera ce nœud à l'affichage "
           "(dans /base/tels/tel[1])"
        << 0;
    // A malformed data document is reported against donnees.xml at the line where the wrong end
    // tag appears.
    QTest::newRow("données mal formées")
        << ui(kDefaut) << QByteArray("<?ombel ui.xml?>\n<base>\n<fiche>\n</base>\n")
        << "donnees.xml:4: Parse error 4C at " + QStringLiteral("donnees.xml") + ":4: la balise de fin « base » "
           "ne ferme pas l'élément « fiche » ouvert ligne 3"
        << 1;
    // Without an ombel declaration the document could not find its UI description when opened
    // alone. The expected text copies the program's message exactly.
    QTest::newRow("sans déclaration")
        << ui(kDefaut) << QByteArray("<base><fiche nom=\"a\"/></base>")
        << "donnees.xml:1: ouvert seul, le document ne trouverait pas sa description d'interface : Ancune "
           "description d'interface utilisateur n'est associée au document XML \"donnees.xml\". Le document doit "
           "avoir une déclaration de la forme <?ombel fichierui.xml?>"
        << 1;
    // autre.xml exists, because donneesFautives writes it, so the fault is the mismatch with the
    // UI description being checked and not a missing file.
    QTest::newRow("déclaration d'une autre interface")
        << ui(kDefaut) << QByteArray("<?xml version=\"1.0\"?>\n<?ombel autre.xml?>\n<base><fiche nom=\"a\"/></base>")
        << "donnees.xml:2: la déclaration <?ombel autre.xml?> désigne \"autre.xml\", pas la description vérifiée "
           "\"ui.xml\""
        << 1;
    // absent.xml is never written, so this row gets the "does not exist" message instead of the
    // mismatch one.
    QTest::newRow("déclaration d'un fichier absent")
        << ui(kDefaut) << QByteArray("<?ombel absent.xml?><base><fiche nom=\"a\"/></base>")
        << "donnees.xml:1: la déclaration <?ombel absent.xml?> désigne \"absent.xml\", qui n'existe pas" << 1;
}

// Writes both files side by side in a fresh folder, then compares output and status the same way
// as interfaceFautive.
void TestVerification::donneesFautives()
{
    QFETCH(QByteArray, interface);
    QFETCH(QByteArray, donnees);
    QFETCH(QString, attendu);
    QFETCH(int, statut);
    QTemporaryDir dossier;
    // Written for every row; only the "autre interface" row uses it, and it keeps that row apart
    // from the absent-file case.
    ecrire(dossier.path(), QStringLiteral("autre.xml"), ui(kDefaut));
    const Bilan bilan = Verifier({ecrire(dossier.path(), QStringLiteral("ui.xml"), interface),
                                  ecrire(dossier.path(), QStringLiteral("donnees.xml"), donnees), false, {}});
    QCOMPARE(Sortie(bilan, dossier.path()), attendu);
    QCOMPARE(bilan.statut, statut);
}

// Every UI description in examples/, alone and with each data document that
// declares it.
void TestVerification::exemplesPropres_data()
{
    // Two columns: a UI description path, and a data path that stays empty when the UI file is
    // checked alone.
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("donnees");
    // OMBEL_EXEMPLES is a string-literal macro naming the examples folder; it is also pasted into
    // a literal in schemaSurLeDisque.
    const QDir exemples(QStringLiteral(OMBEL_EXEMPLES));
    // Only regular *.xml files are listed, sorted by name, so the row order stays the same from
    // run to run.
    const QStringList fichiers = exemples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    int avecDonnees = 0;
    for (const QString& fichier : fichiers) {
        const QString chemin = exemples.filePath(fichier);
        const dom::DocumentPtr document = dom::charger(chemin);
        // A root named OMBEL marks a UI description, which is checked alone.
        if (document->documentElement().nodeName() == QLatin1String("OMBEL")) {
            QTest::newRow(qPrintable(fichier)) << chemin << QString();
            continue;
        }
        // The data's declaration is the document's first child, the processing instruction named
        // "ombel". Its trimmed text is the UI file name, resolved inside the examples folder.
        const dom::Node declaration = document->node().firstChild();
        // Files that are neither a UI description nor declared data are skipped without a row.
        if (declaration.nodeName() != QLatin1String("ombel"))
            continue;
        QTest::newRow(qPrintable(fichier)) << exemples.filePath(declaration.text().trimmed()) << chemin;
        ++avecDonnees;
    }
    // This guards against a folder that yields only UI rows, which would leave the data side of
    // the check untested while the test still passed.
    QVERIFY(avecDonnees >= 2);  // the address book and the guide's inventory at least
}

void TestVerification::exemplesPropres()
{
    QFETCH(QString, interface);
    QFETCH(QString, donnees);
    // Each example is checked twice, first-record mode and then every record, and both must print
    // nothing with status 0.
    for (bool tout : {false, true}) {
        const Bilan bilan = Verifier({interface, donnees, tout, {}});
        // The examples folder is stripped here, matching how the rows were built from it.
        QCOMPARE(Sortie(bilan, QStringLiteral(OMBEL_EXEMPLES)), QString());
        QCOMPARE(bilan.statut, 0);
    }
}

// Whole UI descriptions the other tests build their windows from.
void TestVerification::interfacesDesTests_data()
{
    // No status column: these rows compare only the printed lines.
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QString>("attendu");

    // The field's second attribute is named libelle here, and no line is expected about it, since
    // the label is taken by position.
    QTest::newRow("tst_demarrage")
        << QByteArray("<OMBEL>\n"
                      "  <PANEL name=\"default\" title=\"Fiche\" nodes=\"d\">\n"
                      "    <EDIT node=\"nom\" libelle=\"Nom\"/>\n"
                      "  </PANEL>\n"
                      "</OMBEL>\n")
        << QString();
    // Its traps are deliberate: the main window's tests follow broken links.
    QTest::newRow("tst_fenetre")
        << QByteArray("<OMBEL>\n"
                      "  <PANEL name=\"default\" title=\"Contacts\" nodes=\"carnet/contacts/contact\" "
                      "navigation=\"yes\" crd=\"yes\">\n"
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
                      "  <PANEL name=\"societes\" title=\"Sociétés\" nodes=\"carnet/societes/societe\" "
                      "navigation=\"yes\">\n"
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
                      "</OMBEL>\n")
        << QStringLiteral("ui.xml:7: le lien mène au volet \"inconnu\", qui n'existe pas\n"
                          "ui.xml:8: le lien n'a pas d'attribut dest\n"
                          "ui.xml:21: width=\"large\" : 'large' n'est pas une valeur entière correcte ; le volet ne "
                          "pourra pas s'afficher\n"
                          "ui.xml:23: attention : le volet \"le \" n'est accessible depuis \"default\" par aucun lien "
                          "ni aucune liste");
    QTest::newRow("tst_svolet")
        << QByteArray("<OMBEL>"
                      "<PANEL name=\"default\" title=\"Carnet\" nodes=\"carnet/contact\" "
                      "navigation=\"yes\">"
                      "<EDIT node=\"nom\" label=\"Nom\"/>"
                      "<LISTBOX node=\"tel\" label=\"Téléphones\" subpanel=\"numero\"/>"
                      "</PANEL>"
                      "<PANEL name=\"numero\" title=\"Numéro de téléphone\" nodes=\"x\">"
                      "<EDIT node=\"@type\" label=\"Type\"/>"
                      "</PANEL>"
                      "<PANEL name=\"autre\" title=\"Autre\" nodes=\"\"/>"
                      "</OMBEL>")
        << QStringLiteral("ui.xml:1: attention : le volet \"autre\" n'est accessible depuis \"default\" par aucun "
                          "lien ni aucune liste");
    // Clean: the list's subpanel exists and is reached through that list.
    QTest::newRow("tst_liste, fiche")
        << QByteArray("<OMBEL>"
                      "<PANEL name=\"default\" title=\"Fiche\" nodes=\"fiches/fiche\">"
                      "<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"attributs\"/>"
                      "</PANEL>"
                      "<PANEL name=\"attributs\" title=\"Attributs\" nodes=\"x\">"
                      "<EDIT node=\"@a\" label=\"A\"/>"
                      "</PANEL>"
                      "</OMBEL>")
        << QString();
    // A list with no subpanel is accepted between two plain fields.
    QTest::newRow("tst_liste, contact")
        << QByteArray("<OMBEL>"
                      "<PANEL name=\"default\" title=\"Contact\" nodes=\"carnet/contact\">"
                      "<EDIT node=\"nom\" label=\"Nom\"/>"
                      "<LISTBOX node=\"tel\" label=\"Téléphones\"/>"
                      "<EDIT node=\"naissance\" label=\"Naissance\"/>"
                      "</PANEL>"
                      "</OMBEL>")
        << QString();
    // Two lists may open the same subpanel "x"; that is not flagged.
    QTest::newRow("tst_liste, deux listes")
        << QByteArray("<OMBEL>"
                      "<PANEL name=\"default\" title=\"Deux listes\" nodes=\"r\">"
                      "<LISTBOX node=\"a\" label=\"Liste a\" subpanel=\"x\"/>"
                      "<LISTBOX node=\"b\" label=\"Liste b\" subpanel=\"x\"/>"
                      "</PANEL>"
                      "<PANEL name=\"x\" title=\"Attribut x\" nodes=\"x\">"
                      "<EDIT node=\"@x\" label=\"X\"/>"
                      "</PANEL>"
                      "</OMBEL>")
        << QString();
    // A list of the parent's entries, shown in a sub-panel: it reads them, but
    // could not add one.
    QTest::newRow("tst_liste, imbriquée")
        << QByteArray("<OMBEL>"
                      "<PANEL name=\"default\" title=\"Contact\" nodes=\"carnet/contact\">"
                      "<LISTBOX node=\"tel\" label=\"Téléphones\" subpanel=\"numero\"/>"
                      "</PANEL>"
                      "<PANEL name=\"numero\" title=\"Numéro\" nodes=\"x\">"
                      "<EDIT node=\"@type\" label=\"Type\"/>"
                      "<LISTBOX node=\"../fax\" label=\"Fax\" height=\"80\" subpanel=\"fax\"/>"
                      "</PANEL>"
                      "<PANEL name=\"fax\" title=\"Fax\" nodes=\"x\">"
                      "<EDIT node=\"@type\" label=\"Type\"/>"
                      "</PANEL>"
                      "</OMBEL>")
        << QStringLiteral("ui.xml:1: node=\"../fax\" : les entrées que la liste ajoute portent ce nom, qui doit être "
                          "un simple nom d'élément");
}

// One fresh folder per row; the UI description is checked alone, without data.
void TestVerification::interfacesDesTests()
{
    QFETCH(QByteArray, interface);
    QFETCH(QString, attendu);
    QTemporaryDir dossier;
    const Bilan bilan = Verifier({ecrire(dossier.path(), QStringLiteral("ui.xml"), interface), {}, false, {}});
    QCOMPARE(Sortie(bilan, dossier.path()), attendu);
}

// A fault in the third record shows only with --all, once for all the
// records that have it, and the progress reaches the total.
void TestVerification::toutLesEnregistrements()
{
    // Four records: the first two have nom, the last two do not.
    QTemporaryDir dossier;
    const QString interface = ecrire(dossier.path(), QStringLiteral("ui.xml"),
                                     ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\" navigation=\"yes\">\n"
                                        "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
                                        "</PANEL>\n"));
    const QString donnees = ecrire(dossier.path(), QStringLiteral("donnees.xml"),
                                   "<?ombel ui.xml?><base><fiche nom=\"a\"/><fiche nom=\"b\"/><fiche/><fiche/></base>");
    // Checked without visiting every record, only the first record is examined, so the gap in the
    // later ones prints nothing.
    QCOMPARE(Sortie(Verifier({interface, donnees, false, {}}), dossier.path()), QString());

    // Records each progress call as (done, total) so the count and the last value can be checked.
    QList<QPair<qint64, qint64>> etapes;
    const auto noter = [&](qint64 fait, qint64 total) { etapes.append({fait, total}); };
    // With every record visited and a callback given, the two records missing @nom are grouped
    // into one warning that names the first, /base/fiche[3].
    const Bilan bilan = Verifier({interface, donnees, true, noter});
    QCOMPARE(Sortie(bilan, dossier.path()),
             QStringLiteral("ui.xml:3: attention : node=\"@nom\" ne désigne rien : le programme créera ce nœud à "
                            "l'affichage (dans 2 enregistrements, dont /base/fiche[3])"));
    // The grouped fault is a warning, so status stays 0.
    QCOMPARE(bilan.statut, 0);
    // One call per record in this run, four in all, the last reporting done equal to total.
    QCOMPARE(etapes.size(), 4);
    QCOMPARE(etapes.back(), qMakePair(qint64(4), qint64(4)));
}

void TestVerification::fichierIllisible_data()
{
    // True drops the UI description; false keeps it and drops the data document.
    QTest::addColumn<bool>("interfaceAbsente");
    QTest::addColumn<QString>("pourquoi");
    // %1 is filled with the temporary folder path in fichierIllisible; the reason keeps the full
    // path.
    QTest::newRow("interface absente") << true << QStringLiteral("le fichier \"%1/absent.xml\" n'existe pas");
    QTest::newRow("données absentes") << false << QStringLiteral("le fichier \"%1/absent.xml\" n'existe pas");
}

// A missing input is not a Constat: it gives status 2, a reason in `illisible`, and no lines at
// all.
void TestVerification::fichierIllisible()
{
    QFETCH(bool, interfaceAbsente);
    QFETCH(QString, pourquoi);
    QTemporaryDir dossier;
    const QString present = ecrire(dossier.path(), QStringLiteral("ui.xml"), ui(kDefaut));
    const QString absent = dossier.filePath(QStringLiteral("absent.xml"));
    // Only absent.xml's path is built; the file itself is never written.
    const Bilan bilan = interfaceAbsente ? Verifier({absent, {}, false, {}}) : Verifier({present, absent, false, {}});
    QCOMPARE(bilan.statut, 2);
    // The reason is compared unstripped, since it never goes through Sortie.
    QCOMPARE(bilan.illisible, pourquoi.arg(dossier.path()));
    // No constats come with an unreadable file, so the printed output would be empty.
    QVERIFY(bilan.constats.empty());
}

// Nodes are created on the way, in memory only: both files keep their bytes
// and their date.
void TestVerification::rienNEstEcrit()
{
    // Uses the adresse layout: default with @nom and a LINK, then the relative panel ./adresse
    // with ville.
    QTemporaryDir dossier;
    const QString interface = ecrire(dossier.path(), QStringLiteral("ui.xml"),
                                     ui("<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\" navigation=\"yes\">\n"
                                        "<EDIT node=\"@nom\" caption=\"Nom\"/>\n"
                                        "<LINK caption=\"Adresse\" dest=\"adresse\"/>\n"
                                        "</PANEL>\n"
                                        "<PANEL name=\"adresse\" title=\"Adresse\" nodes=\"./adresse\">\n"
                                        "<EDIT node=\"ville\" caption=\"Ville\"/>\n"
                                        "</PANEL>\n"));
    // Two empty records, so @nom, ./adresse and ville are missing in each and would be created
    // during the check.
    const QString donnees = ecrire(dossier.path(), QStringLiteral("donnees.xml"),
                                   "<?ombel ui.xml?><base><fiche/><fiche/></base>");
    // Hashes taken before the check, to compare against after it.
    const QByteArray avantInterface = empreinte(interface), avantDonnees = empreinte(donnees);
    // The modification time catches a rewrite that left the same bytes.
    const QDateTime date = QFileInfo(donnees).lastModified();
    // Every record is visited, so the nodes are created in both records during the check.
    const Bilan bilan = Verifier({interface, donnees, true, {}});
    // Three warnings, one per missing path (@nom, ./adresse, ville), each grouped over both
    // records as in toutLesEnregistrements.
    QCOMPARE(ombel::verification::NbAttentions(bilan.constats), 3);
    QCOMPARE(empreinte(interface), avantInterface);
    QCOMPARE(empreinte(donnees), avantDonnees);
    QCOMPARE(QFileInfo(donnees).lastModified(), date);
    // Still exactly two files, so the check left no extra or temporary file next to the inputs.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files).size(), 2);
}

void TestVerification::expressionVerifiee_data()
{
    // An empty message means the expression must pass without throwing.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    // A plain path ending on an attribute is accepted.
    QTest::newRow("chemin") << QStringLiteral("a/b/@c") << QString();
    // The '/' inside the quoted literal must not be taken as a path step.
    QTest::newRow("prédicat") << QStringLiteral("a[@d='1/2']") << QString();
    // A union of two paths designates nodes and is accepted.
    QTest::newRow("union") << QStringLiteral("a|b") << QString();
    // %1 is the expression and %2 the reason, the same pattern as in the interfaceFautive rows.
    const QString incorrecte = QStringLiteral("L'expression de sélection \"%1\" n'est pas correcte : %2");
    // A trailing "//" with no step after it is a syntax error.
    QTest::newRow("syntaxe") << QStringLiteral("a//") << incorrecte.arg("a//", "expression incorrecte");
    // A string literal parses fine but does not designate nodes.
    QTest::newRow("chaîne") << QStringLiteral("'a'") << incorrecte.arg("'a'", "elle ne désigne pas des nœuds");
    // index() is not a known function, so it is refused by name.
    QTest::newRow("fonction inconnue") << QStringLiteral("index()")
                                       << incorrecte.arg("index()", "fonction inconnue");
}

void TestVerification::expressionVerifiee()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    // Stays empty when verifier does not throw, so accepted rows compare equal to the empty
    // message.
    QString obtenu;
    try {
        dom::xpath::verifier(expression);
    } catch (const dom::ErreurDom& e) {
        // Only dom::ErreurDom is caught; any other exception fails the test.
        obtenu = e.message();
    }
    QCOMPARE(obtenu, message);
}

// The schema built into the program is the one in schema/, and libxml2
// reads and applies it with line numbers.
void TestVerification::schemaSurLeDisque()
{
    // The schema file's path is built relative to the examples folder, as its sibling folder
    // schema.
    QFile disque(QStringLiteral(OMBEL_EXEMPLES "/../schema/ombel-ui.rng"));
    QVERIFY(disque.open(QIODevice::ReadOnly));
    // Byte-for-byte equality between the built-in schema and the file on disk.
    QCOMPARE(SchemaInterface(), disque.readAll());
    const dom::DocumentPtr interface = dom::chargerTexte("<OMBEL>\n<PANEL name=\"a\" title=\"b\"/>\n</OMBEL>");
    // Validation returns one refusal per fault, each carrying a line number and element name.
    const std::vector<dom::RefusSchema> refus = dom::validerRelaxNG(*interface, SchemaInterface());
    QCOMPARE(refus.size(), size_t(1));
    QCOMPARE(refus.front().ligne, 2);
    QCOMPARE(refus.front().nom1, QStringLiteral("PANEL"));
}

void TestVerification::resume_data()
{
    // The counts of each severity used to build the Constat list.
    QTest::addColumn<int>("erreurs");
    QTest::addColumn<int>("attentions");
    QTest::addColumn<QString>("resume");
    // No constats at all gives a sentence without numbers.
    QTest::newRow("rien") << 0 << 0 << QStringLiteral("Aucun problème.");
    // One warning is singular; zero errors are written "0 erreur", in the singular.
    QTest::newRow("une attention") << 0 << 1 << QStringLiteral("0 erreur, 1 avertissement.");
    // Counts above one take the plural "erreurs" and "avertissements".
    QTest::newRow("pluriels") << 2 << 3 << QStringLiteral("2 erreurs, 3 avertissements.");
}

void TestVerification::resume()
{
    QFETCH(int, erreurs);
    QFETCH(int, attentions);
    QFETCH(QString, resume);
    std::vector<Constat> constats;
    for (int i = 0; i < erreurs; ++i)
        constats.push_back({QStringLiteral("f"), 1, Gravite::Erreur, QStringLiteral("e"), false});
    for (int i = 0; i < attentions; ++i)
        constats.push_back({QStringLiteral("f"), 1, Gravite::Attention, QStringLiteral("a"), false});
    // Resume counts the constats by Gravite to build its sentence.
    QCOMPARE(Resume(constats), resume);
}

// QTEST_GUILESS_MAIN starts a QCoreApplication, so these tests run without any widget.
QTEST_GUILESS_MAIN(TestVerification)
#include "tst_verification.moc"

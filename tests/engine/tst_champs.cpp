// The four simple fields (edit, memo, date picker, radio group) on a real
// panel: what they show, what Valider writes, what Annuler brings back, the
// nodes they create, and the date and radio-group value forms.

#include "support/banc.h"

#include "core/erreurs.h"
#include "dom/chargement.h"
#include "dom/document.h"
#include "engine/conversions.h"
#include "engine/ctrllistbox.h"
#include "engine/ctrlui.h"
#include "engine/radiogroupe.h"
#include "engine/volet.h"
#include "engine/zonememo.h"

#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include <functional>

using namespace ombel;
using ombel::test::Hote;
using ombel::test::Messages;
using ombel::test::repeter;
using ombel::test::xml;

namespace {

// Today's date in the eight-digit yyyyMMdd form that date fields store, e.g. 7 March 2004 gives
// "20040307"; a picker over a missing or empty value shows it.
QString aujourdhui() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

// The widget of the field at `position` in the panel's field order, or nullptr when the panel has
// no controller there.
QWidget* controle(const TVolet& volet, int position)
{
    TCtrlUI* champ = volet.Controleur(position);
    return champ ? champ->Controle() : nullptr;
}

// The radio buttons of a group, in the order of its items.
QList<QRadioButton*> boutons(QWidget* groupe)
{
    return groupe ? groupe->findChildren<QRadioButton*>() : QList<QRadioButton*>();
}

// Index of the checked button, -1 when none is.
int choisi(QWidget* groupe)
{
    const QList<QRadioButton*> liste = boutons(groupe);
    // Stays -1 when no button is checked; with three buttons and only the second checked, the
    // result is 1.
    int index = -1;
    for (int i = 0; i < liste.size(); ++i) {
        if (liste[i]->isChecked()) {
            if (index >= 0)
                return -2;  // two checked buttons: never acceptable
            index = i;
        }
    }
    return index;
}

// What the user sees in a field: the edit's or memo's text (every character
// as it is, line breaks as "\n"), the picker's date as eight digits, the
// caption of the checked radio button.
QString affiche(QWidget* w)
{
    // The casts are tried in this order: line edit, ZoneMemo, date picker. Any other widget is
    // taken to be a radio group, so a widget with no radio buttons shows "<aucun choix>".
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* memo = qobject_cast<ZoneMemo*>(w))
        return memo->texteDuDocument();
    if (auto* date = qobject_cast<QDateEdit*>(w))
        return date->date().toString(QStringLiteral("yyyyMMdd"));
    const int index = choisi(w);
    // A negative index, whether no choice or two checked buttons, gives the placeholder rather
    // than a caption.
    return index >= 0 ? boutons(w).at(index)->text() : QStringLiteral("<aucun choix>");
}

// What the user does to put a value in a field: types it over the whole text
// (a line break is the Return key), picks the date, clicks the radio button.
void saisir(QWidget* w, const QString& valeur)
{
    // The whole text is selected first, so the typed keys replace the value instead of being
    // inserted at the cursor.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, valeur);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setFocus();
        memo->selectAll();
        // Line breaks become Return presses between the parts. For example, "a\n\nb" splits into
        // "a", "" and "b", which gives a, Return, Return, b.
        const QStringList lignes = valeur.split(u'\n');
        for (int i = 0; i < lignes.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lignes[i]);
        }
    } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
        // The date is set directly; a string that is not eight valid digits gives an invalid
        // QDate.
        date->setDate(QDate::fromString(valeur, QStringLiteral("yyyyMMdd")));
    } else {
        // The first button whose caption equals the value exactly is clicked. When none matches,
        // the running test is failed.
        for (QRadioButton* bouton : boutons(w))
            if (bouton->text() == valeur) {
                bouton->click();
                return;
            }
        QFAIL("no radio button with that caption");
    }
}

// A field that holds nothing of the record: no value shown, not editable.
bool nonCharge(QWidget* w)
{
    // A null widget, or one the user can still edit, never counts as unloaded; a disabled field
    // must also show nothing.
    if (!w || w->isEnabled())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().isEmpty();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText().isEmpty();
    // The picker's displayed text is checked, trimmed, so a blank display counts as no date.
    if (auto* date = qobject_cast<QDateEdit*>(w))
        return date->text().trimmed().isEmpty();
    // A list field is unloaded when it has no entries.
    if (auto* liste = qobject_cast<ombel::ListeEntrees*>(w))
        return liste->count() == 0;
    // Anything else is read as a radio group, which is unloaded when no button is checked.
    return choisi(w) == -1;
}

QString texteDe(const dom::DocumentPtr& doc, const QString& chemin)
{
    // "<absent>" tells a missing node apart from an empty text.
    const dom::Node n = doc->selectSingleNode(chemin);
    return n ? n.text() : QStringLiteral("<absent>");
}

// Runs Afficher and returns the message of the Erreur it raises (empty when it
// raises none).
QString erreurDe(const std::function<void()>& action)
{
    // Only Erreur is caught; any other exception goes on to the test.
    try {
        action();
    } catch (const Erreur& e) {
        return e.message();
    }
    return {};
}

// Panel p over each base/fiche. Its fields, in position order 0 to 3, are: an edit on the
// attribute nom, a memo on note, a date on naissance, and a radio group on actif.
const QByteArray kFiche = "<OMBEL><PANEL name=\"p\" title=\"Fiche\" nodes=\"base/fiche\">"
                          "<EDIT node=\"@nom\" caption=\"Nom\"/>"
                          "<MEMO node=\"note\" caption=\"Note\"/>"
                          "<DATE node=\"naissance\" caption=\"Naissance\"/>"
                          "<RADIOGROUP node=\"actif\" caption=\"Actif\" items=\"Oui|Non|Peut-être\"/>"
                          "</PANEL></OMBEL>";

// Two records, and the panel shows the first. Its note holds a line break so the memo's handling
// of it is covered.
const QByteArray kDonneesFiche = "<base><fiche nom=\"Dupont\"><note>ligne 1\nligne 2</note>"
                                 "<naissance>20040307</naissance><actif>Non</actif></fiche>"
                                 "<fiche nom=\"Martin\"><note>autre</note><naissance>19991231</naissance>"
                                 "<actif>Oui</actif></fiche></base>";

}  // namespace

// Tests of the simple fields over a data document and a panel description, both handed to Hote,
// which builds the panel shown by afficher.
class TestChamps : public QObject {
    Q_OBJECT

private slots:
    void dateEnTexte_data();
    void dateEnTexte();
    void allerRetour_data();
    void allerRetour();
    void creationALaDemande();
    void parentManquant();
    void premierDesDeux();
    void lectureDate_data();
    void lectureDate();
    void dateAvantAnMille_data();
    void dateAvantAnMille();
    void dateIncorrecteNeMontreRien();
    void dateIllisibleRemplaceeParLeChoix();
    void lectureEchouee_data();
    void lectureEchouee();
    void valeurInchangee_data();
    void valeurInchangee();
    void groupeRadio_data();
    void groupeRadio();
    void memoSurElementCompose();
    void voletSansEnregistrement();
    void valeurLongue();
    void memoMotDemesure();
    void memoEnChargement_data();
    void memoEnChargement();
    void valeurIntacte_data();
    void valeurIntacte();
};

void TestChamps::allerRetour_data()
{
    // Each row names a field's position in kFiche, the path of its node in the first record, the
    // text the field shows first, and the value the user types.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("noeud");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("saisie");

    // The typed values hold XML-special characters, and for the memo an empty line, to check that
    // they are stored as plain text.
    QTest::newRow("EDIT") << 0 << "/base/fiche[1]/@nom" << "Dupont" << "Durand & fils <SA> \"x\"";
    QTest::newRow("MEMO") << 1 << "/base/fiche[1]/note" << "ligne 1\nligne 2" << "autre\n\ntexte & <b>";
    QTest::newRow("DATE") << 2 << "/base/fiche[1]/naissance" << "20040307" << "20101225";
    QTest::newRow("RADIOGROUP") << 3 << "/base/fiche[1]/actif" << "Non" << "Peut-être";
}

void TestChamps::allerRetour()
{
    QFETCH(int, position);
    QFETCH(QString, noeud);
    QFETCH(QString, initial);
    QFETCH(QString, saisie);

    // Messages collects any error box shown during the test; the end of the test checks that none
    // appeared.
    Messages boites;
    Hote hote(kDonneesFiche, kFiche);
    // The container is shown before any typing, so focus and key clicks reach the fields.
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();
    QWidget* champ = controle(volet, position);
    QVERIFY(champ);
    QVERIFY(champ->isEnabled());
    QCOMPARE(affiche(champ), initial);
    // A snapshot of the whole data, used to prove that Annuler wrote nothing.
    const QByteArray avant = doc->serialiser();

    // Typed, then cancelled: the stored text comes back, nothing was written.
    saisir(champ, saisie);
    QCOMPARE(affiche(champ), saisie);
    // Annuler reloads the field from its node, which still holds the initial text.
    volet.Annuler();
    QCOMPARE(affiche(champ), initial);
    QCOMPARE(doc->serialiser(), avant);

    // Typed, then validated: that node, and no other, holds the new text.
    saisir(champ, saisie);
    volet.Valider();
    QCOMPARE(texteDe(doc, noeud), saisie);
    // The expected document is the snapshot with only that node's text changed, so a write to any
    // other node makes the two serialisations differ.
    const dom::DocumentPtr attendu = xml(avant);
    attendu->selectSingleNode(noeud).setText(saisie);
    QCOMPARE(doc->serialiser(), attendu->serialiser());
    // What was written reads back the same from the saved form.
    QCOMPARE(texteDe(xml(doc->serialiser()), noeud), saisie);

    // Validating again without a change writes the same text.
    volet.Valider();
    QCOMPARE(doc->serialiser(), attendu->serialiser());

    // After Valider, the node holds the typed value, so Annuler reloads that value rather than the
    // initial one.
    volet.Annuler();
    QCOMPARE(affiche(champ), saisie);
    QVERIFY(boites.liste.isEmpty());
}

// Showing a record creates the element or attribute that a field names and
// that the record lacks, once; the fields then write into them.
void TestChamps::creationALaDemande()
{
    // Record 1 has an adresse element and record 2 has nothing. Only record 1 is shown, so only
    // record 1 gains nodes.
    Messages boites;
    Hote hote("<base><fiche id=\"1\"><adresse/></fiche><fiche id=\"2\"/></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<EDIT node=\"nom\" caption=\"Nom\"/>"
              "<EDIT node=\"@code\" caption=\"Code\"/>"
              "<EDIT node=\"adresse/ville\" caption=\"Ville\"/>"
              "<RADIOGROUP node=\"@etat\" caption=\"État\" items=\"a|b\"/>"
              "<DATE node=\"@le\" caption=\"Le\"/>"
              "<MEMO node=\"adresse/@rue\" caption=\"Rue\"/>"
              "</PANEL></OMBEL>");
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();

    // After showing the record, the attributes code, etat and le exist, empty. ville is created
    // inside the existing adresse, nom is appended after it, and rue is added as an attribute of
    // adresse; record 2 is untouched.
    QCOMPARE(doc->serialiser(), xml("<base><fiche id=\"1\" code=\"\" etat=\"\" le=\"\">"
                                    "<adresse rue=\"\"><ville/></adresse><nom/></fiche><fiche id=\"2\"/></base>")
                                    ->serialiser());
    // Positions 0, 1, 2 and 5 are the text fields (nom, code, ville and the memo on rue), and each
    // shows the empty text just created.
    for (int i : {0, 1, 2, 5})
        QCOMPARE(affiche(controle(volet, i)), QString());
    // The radio group over an empty attribute checks no button, since no item is empty.
    QCOMPARE(choisi(controle(volet, 3)), -1);
    // The date over the empty attribute shows today; the picker is not touched below, yet Valider
    // writes today's date into le.
    QCOMPARE(affiche(controle(volet, 4)), aujourdhui());

    saisir(controle(volet, 0), QStringLiteral("N"));
    saisir(controle(volet, 1), QStringLiteral("C"));
    saisir(controle(volet, 2), QStringLiteral("V"));
    saisir(controle(volet, 3), QStringLiteral("b"));
    saisir(controle(volet, 5), QStringLiteral("R"));
    volet.Valider();
    const QByteArray apres = xml(QStringLiteral("<base><fiche id=\"1\" code=\"C\" etat=\"b\" le=\"%1\">"
                                                "<adresse rue=\"R\"><ville>V</ville></adresse><nom>N</nom></fiche>"
                                                "<fiche id=\"2\"/></base>")
                                     .arg(aujourdhui())
                                     .toUtf8())
                                 ->serialiser();
    QCOMPARE(doc->serialiser(), apres);

    // Shown again, the record has everything: nothing more is created.
    TVolet& encore = hote.afficher(QStringLiteral("p"));
    QCOMPARE(doc->serialiser(), apres);
    QCOMPARE(affiche(controle(encore, 2)), QStringLiteral("V"));
    QVERIFY(boites.liste.isEmpty());
}

// A field whose path misses more than its last step: the error box names the
// path, the display stops there, the fields before it keep their values.
void TestChamps::parentManquant()
{
    // contact/tel lacks contact as well as tel, and only a missing last step is created on demand.
    Messages boites;
    Hote hote("<base><fiche nom=\"Dupont\"/></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>"
              "<EDIT node=\"contact/tel\" caption=\"Tél\"/>"
              "<EDIT node=\"@apres\" caption=\"Après\"/>"
              "</PANEL></OMBEL>");
    const QByteArray avant = hote.DocDonnees()->serialiser();
    // afficher throws Abandon once the box has been shown.
    QVERIFY_THROWS_EXCEPTION(Abandon, hote.afficher(QStringLiteral("p")));
    QCOMPARE(boites.liste, QStringList{QStringLiteral("La chaîne de sélection \"contact/tel\" n'est pas valide !")});
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    // The panel stays current, and the field read before the failing path keeps the record's
    // value.
    QVERIFY(hote.courant);
    QCOMPARE(affiche(controle(*hote.courant, 0)), QStringLiteral("Dupont"));
}

// A path that matches two elements: the field reads and writes only the first one, and the second
// stays as it was.
void TestChamps::premierDesDeux()
{
    Messages boites;
    Hote hote("<base><fiche><tel>111</tel><tel>222</tel></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<EDIT node=\"tel\" caption=\"Tél\"/></PANEL></OMBEL>");
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QCOMPARE(affiche(controle(volet, 0)), QStringLiteral("111"));
    saisir(controle(volet, 0), QStringLiteral("999"));
    volet.Valider();
    QCOMPARE(hote.DocDonnees()->serialiser(),
             xml("<base><fiche><tel>999</tel><tel>222</tel></fiche></base>")->serialiser());
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::lectureDate_data()
{
    // Columns: whether the record has its d element, the stored text, the date shown, the error
    // raised while showing, and the text left after Valider.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stocke");
    // Shown date, eight digits; "aujourd'hui" for today's.
    QTest::addColumn<QString>("montre");
    QTest::addColumn<QString>("erreur");
    // What Valider leaves in the node.
    QTest::addColumn<QString>("ecrit");

    // A placeholder that the test replaces with today's date.
    const QString ajd = QStringLiteral("aujourd'hui");
    const QString ok;
    const QString entier = QStringLiteral("'%1' n'est pas une valeur entière correcte");
    const QString encodage = QStringLiteral("Argument incorrect pour l'encodage de date");

    // A missing or empty value shows today, and Valider writes today's date.
    QTest::newRow("élément absent") << false << "" << ajd << ok << ajd;
    QTest::newRow("vide") << true << "" << ajd << ok << ajd;
    // A value that is not exactly eight characters also shows today, but Valider writes back the
    // stored text unchanged.
    QTest::newRow("avec tirets") << true << "2004-03-07" << ajd << ok << "2004-03-07";
    QTest::newRow("sept caractères") << true << "2004037" << ajd << ok << "2004037";
    QTest::newRow("neuf caractères") << true << "200403070" << ajd << ok << "200403070";
    QTest::newRow("neuf caractères pas des chiffres") << true << "abcdefghi" << ajd << ok << "abcdefghi";
    // Eight digits forming a real date are shown and written back as they are.
    QTest::newRow("huit chiffres") << true << "20040307" << "20040307" << ok << "20040307";
    QTest::newRow("29 février bissextile") << true << "20000229" << "20000229" << ok << "20000229";
    QTest::newRow("31 décembre") << true << "19991231" << "19991231" << ok << "19991231";
    // For eight characters that are not all digits, the error names the first part that fails the
    // integer check. These rows show the order of the checks, day first, then month, then the
    // four-character year.
    QTest::newRow("jour pas entier") << true << "200403zz" << "" << entier.arg("zz") << "200403zz";
    QTest::newRow("jour avant mois") << true << "2004xxyy" << "" << entier.arg("yy") << "2004xxyy";
    QTest::newRow("jour avant année") << true << "20xx03yy" << "" << entier.arg("yy") << "20xx03yy";
    QTest::newRow("mois avant année") << true << "20xxyy07" << "" << entier.arg("yy") << "20xxyy07";
    QTest::newRow("année seule") << true << "20xx0307" << "" << entier.arg("20xx") << "20xx0307";
    QTest::newRow("mois seul") << true << "2004ab07" << "" << entier.arg("ab") << "2004ab07";
    // All digits but not a real date: a different message, raised by the date encoding.
    QTest::newRow("mois 13") << true << "20041301" << "" << encodage << "20041301";
    QTest::newRow("mois 00") << true << "20040001" << "" << encodage << "20040001";
    QTest::newRow("jour 00") << true << "20040300" << "" << encodage << "20040300";
    QTest::newRow("30 février") << true << "20040230" << "" << encodage << "20040230";
    QTest::newRow("29 février non bissextile") << true << "19000229" << "" << encodage << "19000229";
    // Year 0000 is refused, while 0999 and 0012 are accepted; 12 divides by 4, so 29 February 0012
    // is a valid date.
    QTest::newRow("année 0000") << true << "00000101" << "" << encodage << "00000101";
    QTest::newRow("année 0999") << true << "09991231" << "09991231" << ok << "09991231";
    QTest::newRow("année 0012") << true << "00120229" << "00120229" << ok << "00120229";
    // Day 99 is a whole number, so the non-integer month x1 is reported first: the integer checks
    // all come before the check that the date exists.
    QTest::newRow("mois non entier et date impossible") << true << "2004x199" << "" << entier.arg("x1") << "2004x199";
}

void TestChamps::lectureDate()
{
    QFETCH(bool, present);
    QFETCH(QString, stocke);
    QFETCH(QString, montre);
    QFETCH(QString, erreur);
    QFETCH(QString, ecrit);

    // When the element is absent, the record is empty and the field creates d.
    const QString fiche = present ? QStringLiteral("<fiche><d>%1</d></fiche>").arg(stocke) : QStringLiteral("<fiche/>");
    Messages boites;
    Hote hote(QStringLiteral("<base>%1</base>").arg(fiche).toUtf8(),
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<DATE node=\"d\" caption=\"Date\"/></PANEL></OMBEL>");
    const dom::DocumentPtr doc = hote.DocDonnees();
    const QString d = QStringLiteral("/base/fiche/d");

    // The error comes out of afficher as an exception, not as a box; erreurDe gives the empty
    // string when there is none.
    QCOMPARE(erreurDe([&] { hote.afficher(QStringLiteral("p")); }), erreur);
    QVERIFY(boites.liste.isEmpty());
    QCOMPARE(texteDe(doc, d), stocke);
    // The panel is current even when afficher threw, so its field can still be checked and
    // validated.
    TVolet& volet = *hote.courant;
    const auto date = [](const QString& texte) { return texte == QLatin1String("aujourd'hui") ? aujourdhui() : texte; };
    if (erreur.isEmpty())
        QCOMPARE(affiche(controle(volet, 0)), date(montre));
    else
        QVERIFY(nonCharge(controle(volet, 0)));
    // Valider writes today's date over an absent or empty value, and keeps any other stored text
    // as it was.
    volet.Valider();
    QCOMPARE(texteDe(doc, d), date(ecrit));
    // Exactly one d element remains: neither showing the record nor Valider adds a second one.
    QCOMPARE(int(doc->selectNodes(d).size()), 1);
}

void TestChamps::dateAvantAnMille_data()
{
    QTest::addColumn<QString>("choisie");

    // Years 1, 99 and 999, each needing leading zeros to fill four digits.
    QTest::newRow("an 1") << "00010101";
    QTest::newRow("an 99") << "00990615";
    QTest::newRow("an 999") << "09991231";
}

// A date the user picks before the year 1000 is stored with its four-digit
// year, and shows as itself when the record is read again.
void TestChamps::dateAvantAnMille()
{
    QFETCH(QString, choisie);

    Messages boites;
    Hote hote("<base><fiche><d>20040307</d></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<DATE node=\"d\" caption=\"Date\"/></PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QWidget* picker = controle(volet, 0);
    saisir(picker, choisie);
    volet.Valider();
    QCOMPARE(texteDe(hote.DocDonnees(), QStringLiteral("/base/fiche/d")), choisie);
    // Another date is picked and then cancelled: Annuler reloads from the node, so the picker
    // shows the stored text read back as that same date.
    saisir(picker, QStringLiteral("20200101"));
    volet.Annuler();
    QCOMPARE(affiche(picker), choisie);
    QVERIFY(boites.liste.isEmpty());
}

// A stored date that cannot be read leaves nothing of the record shown before:
// the picker shows no date, cannot be used, and writes nothing.
void TestChamps::dateIncorrecteNeMontreRien()
{
    // The node is changed behind the panel's back, and Annuler then reads it again.
    Messages boites;
    Hote hote("<base><fiche><d>20040307</d></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<DATE node=\"d\" caption=\"Date\"/></PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QWidget* picker = controle(volet, 0);
    QCOMPARE(affiche(picker), QStringLiteral("20040307"));
    const dom::Node d = hote.DocDonnees()->selectSingleNode(QStringLiteral("/base/fiche/d"));

    d.setText(QStringLiteral("200403zz"));
    // The read fails inside Annuler: the Erreur comes out of it, and the picker is left unloaded.
    QCOMPARE(erreurDe([&] { volet.Annuler(); }), QStringLiteral("'zz' n'est pas une valeur entière correcte"));
    QVERIFY(nonCharge(picker));
    // An unloaded picker writes nothing, so the text it could not read stays in the node.
    volet.Valider();
    QCOMPARE(d.text(), QStringLiteral("200403zz"));

    d.setText(QStringLiteral("20041301"));
    QCOMPARE(erreurDe([&] { volet.Annuler(); }), QStringLiteral("Argument incorrect pour l'encodage de date"));
    QVERIFY(nonCharge(picker));

    d.setText(QStringLiteral("19991231"));
    // A readable date loads the picker again and makes it usable.
    volet.Annuler();
    QVERIFY(picker->isEnabled());
    QCOMPARE(affiche(picker), QStringLiteral("19991231"));
    // The lowest date is a date like any other once the field is loaded.
    saisir(picker, QStringLiteral("00010101"));
    volet.Valider();
    QCOMPARE(d.text(), QStringLiteral("00010101"));
    volet.Annuler();
    // The picker's own display shows year 1 with four digits.
    QCOMPARE(qobject_cast<QDateEdit*>(picker)->text(), QStringLiteral("01/01/0001"));
    QVERIFY(boites.liste.isEmpty());
}

// Over a value it cannot show, the picker shows today's date but writes
// only a date the user picked.
void TestChamps::dateIllisibleRemplaceeParLeChoix()
{
    // Neither stored value is eight characters, so each record's picker shows today's date.
    Messages boites;
    Hote hote("<base><fiche><d>Durand</d></fiche><fiche><d>7/3/04</d></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\" navigation=\"yes\">"
              "<DATE node=\"d\" caption=\"Date\"/></PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();
    QCOMPARE(affiche(controle(volet, 0)), aujourdhui());
    saisir(controle(volet, 0), QStringLiteral("20040307"));
    // Leaving record 1 writes the date that was picked. Record 2 is shown with today's date but
    // nothing is picked there, so moving away from it leaves its text as it was.
    volet.Suivant();
    volet.Suivant();
    volet.Precedent();
    QCOMPARE(texteDe(doc, QStringLiteral("/base/fiche[1]/d")), QStringLiteral("20040307"));
    QCOMPARE(texteDe(doc, QStringLiteral("/base/fiche[2]/d")), QStringLiteral("7/3/04"));
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::lectureEchouee_data()
{
    // The position at which the date field is inserted among the five fields.
    QTest::addColumn<int>("position");
    QTest::newRow("premier champ") << 0;
    QTest::newRow("champ du milieu") << 2;
    QTest::newRow("dernier champ") << 4;
}

// A record whose date cannot be read, reached from another record: the fields
// read before the date show this record; the date and the fields after it show
// nothing and are never written, so the record keeps its own values on save.
void TestChamps::lectureEchouee()
{
    QFETCH(int, position);

    QStringList champs{QStringLiteral("<EDIT node=\"@nom\" caption=\"Nom\"/>"),
                       QStringLiteral("<MEMO node=\"note\" caption=\"Note\"/>"),
                       QStringLiteral("<RADIOGROUP node=\"actif\" caption=\"Actif\" items=\"Oui|Non\"/>"),
                       QStringLiteral("<LISTBOX node=\"tel\" caption=\"Tél\"/>")};
    // For example, position 2 gives the order nom, note, date, actif, tel.
    champs.insert(position, QStringLiteral("<DATE node=\"naissance\" caption=\"Naissance\"/>"));
    // Record 2's date 198509zz fails on its day part.
    const QByteArray donnees = "<base>"
                               "<fiche nom=\"Un\"><note>n1</note><naissance>20040307</naissance>"
                               "<actif>Oui</actif><tel>11</tel><tel>12</tel></fiche>"
                               "<fiche nom=\"Deux\"><note>n2</note><naissance>198509zz</naissance>"
                               "<actif>Non</actif><tel>21</tel></fiche>"
                               "</base>";
    Messages boites;
    Hote hote(donnees, QStringLiteral("<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\" "
                                      "navigation=\"yes\">%1</PANEL></OMBEL>")
                           .arg(champs.join(QString()))
                           .toUtf8());
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();
    const QByteArray avant = doc->serialiser();

    // Suivant reaches record 2 and raises the error while reading the date, but the panel stays on
    // record 2.
    QCOMPARE(erreurDe([&] { volet.Suivant(); }), QStringLiteral("'zz' n'est pas une valeur entière correcte"));
    QCOMPARE(volet.Noeud(), doc->selectSingleNode(QStringLiteral("/base/fiche[2]")));
    // The fields before the date, in their order, and what record 2 holds.
    const QStringList deux{"Deux", "n2", "Non"};
    for (int i = 0; i < 5; ++i) {
        QWidget* w = controle(volet, i);
        // The date sits at `position`, so every field from there on is unloaded.
        if (i >= position) {
            QVERIFY2(nonCharge(w), qPrintable(QString::number(i)));
        } else if (auto* liste = qobject_cast<ombel::ListeEntrees*>(w)) {
            QVERIFY(liste->isEnabled());
            QCOMPARE(liste->count(), 1);
            QCOMPARE(liste->text(0), QStringLiteral("21"));
        } else {
            QVERIFY(w->isEnabled());
            QCOMPARE(affiche(w), deux[i]);
        }
    }

    // What Enregistrer does: validate, then save.
    volet.Valider();
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("base.xml"));
    doc->enregistrer(fichier);
    // The saved file equals the data before: no unloaded field wrote an empty value or record 1's
    // value into record 2.
    QCOMPARE(dom::charger(fichier)->serialiser(), avant);

    // The next successful read brings every field back.
    volet.Precedent();
    for (int i = 0; i < 5; ++i)
        QVERIFY(controle(volet, i)->isEnabled());
    // The nom field is at 0, unless the date took position 0 and pushed it to 1.
    QCOMPARE(affiche(controle(volet, 0 < position ? 0 : 1)), QStringLiteral("Un"));
    QCOMPARE(doc->serialiser(), avant);
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::valeurInchangee_data()
{
    // Each field is bound to adresse, an element that has child elements instead of plain text.
    QTest::addColumn<QString>("champ");
    QTest::newRow("EDIT") << "<EDIT node=\"adresse\" caption=\"Adresse\"/>";
    QTest::newRow("MEMO") << "<MEMO node=\"adresse\" caption=\"Adresse\"/>";
    QTest::newRow("LISTBOX") << "<LISTBOX node=\"adresse\" caption=\"Adresses\"/>";
    QTest::newRow("RADIOGROUP") << "<RADIOGROUP node=\"adresse\" caption=\"Adresse\" items=\"1 rue Haute|b\"/>";
}

// A field bound to an element with child elements, moved through and saved
// without an edit: the elements stay.
void TestChamps::valeurInchangee()
{
    QFETCH(QString, champ);
    // Record 1 has one adresse; record 2 has two, and a field reads the first of them.
    const QByteArray donnees = "<base>"
                               "<fiche><adresse><rue>1 rue Haute</rue></adresse></fiche>"
                               "<fiche><adresse><num>2</num><rue>rue Basse</rue></adresse>"
                               "<adresse><rue>3e</rue></adresse></fiche>"
                               "</base>";
    Messages boites;
    Hote hote(donnees, QStringLiteral("<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\" "
                                      "navigation=\"yes\">%1</PANEL></OMBEL>")
                           .arg(champ)
                           .toUtf8());
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();
    const QByteArray avant = doc->serialiser();
    // Moving through both records and validating without an edit writes nothing.
    volet.Suivant();
    volet.Precedent();
    volet.Dernier();
    volet.Valider();
    QCOMPARE(doc->serialiser(), avant);

    // An edit is written as before: the element then holds the text alone.
    QWidget* w = controle(volet, 0);
    if (auto* liste = qobject_cast<ombel::ListeEntrees*>(w)) {
        liste->setText(0, QStringLiteral("2 rue Basse"));
    } else if (qobject_cast<RadioGroupe*>(w)) {
        return;  // no item matches: nothing the user can leave unchanged here
    } else {
        saisir(w, QStringLiteral("2 rue Basse"));
    }
    // Premier leaves record 2 and writes the edit there. Its first adresse now holds the text and
    // no child element, while its second adresse and record 1 keep their elements.
    volet.Premier();
    QCOMPARE(texteDe(doc, QStringLiteral("/base/fiche[2]/adresse[1]")), QStringLiteral("2 rue Basse"));
    QCOMPARE(int(doc->selectNodes(QStringLiteral("/base/fiche[2]/adresse[1]/*")).size()), 0);
    QCOMPARE(int(doc->selectNodes(QStringLiteral("/base/fiche[2]/adresse[2]/rue")).size()), 1);
    QCOMPARE(int(doc->selectNodes(QStringLiteral("/base/fiche[1]/adresse/rue")).size()), 1);
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::groupeRadio_data()
{
    // Items are separated by |. index is the button expected to be checked, -1 for none, and ecrit
    // is the value after Valider.
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("ecrit");

    // The match ignores case, and Valider writes the item's own caption, e.g. "NON" becomes "Non".
    QTest::newRow("minuscules") << "Oui|Non" << "oui" << 0 << "Oui";
    QTest::newRow("majuscules") << "Oui|Non" << "NON" << 1 << "Non";
    QTest::newRow("exact") << "Oui|Non" << "Non" << 1 << "Non";
    // A value that matches no item checks no button, and Valider leaves the stored text as it is.
    QTest::newRow("aucun item") << "Oui|Non" << "peut-être" << -1 << "peut-être";
    QTest::newRow("aucun item, autre casse") << "Oui|Non" << "PEUT-ÊTRE" << -1 << "PEUT-ÊTRE";
    QTest::newRow("vide sans item vide") << "Oui|Non" << "" << -1 << "";
    // Spaces are not trimmed, so "Oui " matches neither item.
    QTest::newRow("espaces non retirés") << "Oui|Non" << "Oui " << -1 << "Oui ";
    // Among repeated items, the first one that matches wins: for "Non|Oui|oui" and "OUI", that is
    // index 1.
    QTest::newRow("répétés : le premier") << "Oui|oui|OUI" << "oUi" << 0 << "Oui";
    QTest::newRow("répétés, le premier plus loin") << "Non|Oui|oui" << "OUI" << 1 << "Oui";
    // Case is also ignored for accented letters, so "ÉTÉ" matches "été"; a missing accent does not
    // match.
    QTest::newRow("accent, stocké en minuscules") << "Été|Hiver" << "été" << 0 << "Été";
    QTest::newRow("accent, stocké en majuscules") << "été|hiver" << "ÉTÉ" << 0 << "été";
    QTest::newRow("accent différent") << "Été|Hiver" << "ete" << -1 << "ete";
    // "a||b" makes three buttons, the middle one with an empty caption, and that button matches an
    // empty value.
    QTest::newRow("item vide choisi") << "a||b" << "" << 1 << "";
    // Spaces count in both the item and the value: " A " matches " a ", and " a " is written.
    QTest::newRow("espaces dans les items") << " a |b" << " A " << 0 << " a ";
}

void TestChamps::groupeRadio()
{
    QFETCH(QString, items);
    QFETCH(QString, stocke);
    QFETCH(int, index);
    QFETCH(QString, ecrit);

    Messages boites;
    Hote hote(QStringLiteral("<base><fiche v=\"%1\"/></base>").arg(stocke).toUtf8(),
              QStringLiteral("<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
                             "<RADIOGROUP node=\"@v\" caption=\"Choix\" items=\"%1\"/></PANEL></OMBEL>")
                  .arg(items)
                  .toUtf8());
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();
    const QString v = QStringLiteral("/base/fiche/@v");
    QWidget* groupe = controle(volet, 0);
    const QList<QRadioButton*> liste = boutons(groupe);
    // One button per item, empty items included.
    QCOMPARE(liste.size(), items.split(u'|').size());

    QCOMPARE(choisi(groupe), index);
    volet.Valider();
    QCOMPARE(texteDe(doc, v), ecrit);

    // The user picks another button; Annuler shows the stored value again,
    // no choice at all included.
    liste.at(index == liste.size() - 1 ? 0 : liste.size() - 1)->click();
    QVERIFY(choisi(groupe) != index);
    volet.Annuler();
    QCOMPARE(choisi(groupe), index);
    QCOMPARE(texteDe(doc, v), ecrit);
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::memoSurElementCompose()
{
    // The memo is over mixed content. It shows the texts joined together, and Valider without an
    // edit keeps the markup.
    Messages boites;
    Hote hote("<base><fiche><note lang=\"fr\">Début <b>gras</b> et <i>italique<u>!</u></i></note><x/></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<MEMO node=\"note\" caption=\"Note\"/></PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QCOMPARE(affiche(controle(volet, 0)), QStringLiteral("Début gras et italique!"));
    const QByteArray avant = hote.DocDonnees()->serialiser();
    volet.Valider();
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);

    hote.conteneur.show();
    saisir(controle(volet, 0), QStringLiteral("Texte seul"));
    volet.Valider();
    const dom::Node note = hote.DocDonnees()->selectSingleNode(QStringLiteral("/base/fiche/note"));
    // A typed text replaces every child with a single text node, while the lang attribute and the
    // sibling x stay.
    QCOMPARE(int(note.childNodes().size()), 1);
    QVERIFY(note.firstChild().isText());
    QCOMPARE(hote.DocDonnees()->serialiser(),
             xml("<base><fiche><note lang=\"fr\">Texte seul</note><x/></fiche></base>")->serialiser());
    QVERIFY(boites.liste.isEmpty());
}

// A panel whose pattern is empty has no record: its fields show nothing,
// cannot be edited, and neither showing, Valider nor Annuler touches the data.
void TestChamps::voletSansEnregistrement()
{
    Messages boites;
    // The panel's nodes pattern is empty.
    Hote hote("<base><fiche nom=\"x\"><note>n</note></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"\">"
              "<EDIT node=\"@nom\" caption=\"Nom\"/>"
              "<MEMO node=\"note\" caption=\"Note\"/>"
              "<DATE node=\"d\" caption=\"Date\"/>"
              "<RADIOGROUP node=\"@r\" caption=\"R\" items=\"|x\"/>"
              "</PANEL></OMBEL>");
    const QByteArray avant = hote.DocDonnees()->serialiser();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QVERIFY(!volet.Noeud());
    // All four fields are still built, even with no record.
    QCOMPARE(volet.NbControles(), 4);
    QCOMPARE(affiche(controle(volet, 0)), QString());
    QCOMPARE(affiche(controle(volet, 1)), QString());
    // The items "|x" include an empty one, yet no button is checked, because there is no record to
    // match against.
    QCOMPARE(choisi(controle(volet, 3)), -1);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(!controle(volet, i)->isEnabled(), qPrintable(QString::number(i)));
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);

    volet.Valider();
    volet.Annuler();
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::valeurLongue()
{
    QString longue;
    // The loop stops at 40001 digits, and FIN brings the value to 40004 characters; FIN at the end
    // makes any cut visible.
    for (int i = 0; longue.size() <= 40000; ++i)
        longue += QString::number(i % 10);
    longue += QStringLiteral("FIN");

    Messages boites;
    // The same long value goes in an attribute and in an element.
    Hote hote(QStringLiteral("<base><fiche v=\"%1\"><t>%1</t></fiche></base>").arg(longue).toUtf8(),
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<EDIT node=\"@v\" caption=\"V\"/><EDIT node=\"t\" caption=\"T\"/></PANEL></OMBEL>");
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const dom::DocumentPtr doc = hote.DocDonnees();
    // A QLineEdit by default caps its text at 32767 characters, so the full value showing proves
    // that the field lifts that cap.
    QCOMPARE(affiche(controle(volet, 0)), longue);
    QCOMPARE(affiche(controle(volet, 1)), longue);

    volet.Valider();
    QCOMPARE(texteDe(doc, QStringLiteral("/base/fiche/@v")), longue);
    QCOMPARE(texteDe(doc, QStringLiteral("/base/fiche/t")), longue);

    // Typing at the end of the long value is not refused either.
    auto* edit = qobject_cast<QLineEdit*>(controle(volet, 1));
    QVERIFY(edit);
    edit->setFocus();
    // The cursor moves to the end without selecting, so the key press appends rather than
    // replaces.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("!"));
    volet.Valider();
    QCOMPARE(texteDe(doc, QStringLiteral("/base/fiche/t")), longue + u'!');
    QVERIFY(boites.liste.isEmpty());
}

// A memo over a paragraph too long for Qt to lay out at once shows it in
// several blocks; the text goes back unchanged, and the next record, of a
// few words, is one block again.
void TestChamps::memoMotDemesure()
{
    // A single word of 5000 characters.
    const QString mot(5000, u'x');
    Messages boites;
    Hote hote(QStringLiteral("<base><r><t>a %1 b</t></r><r><t>des mots courts</t></r></base>").arg(mot).toUtf8(),
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/r\" navigation=\"yes\">"
              "<MEMO node=\"t\" caption=\"T\"/></PANEL></OMBEL>");
    hote.conteneur.show();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    auto* memo = qobject_cast<ZoneMemo*>(controle(volet, 0));
    QVERIFY(memo);
    // The memo holds the paragraph in more than one block.
    QVERIFY(memo->document()->blockCount() > 1);
    QCOMPARE(affiche(memo), QStringLiteral("a %1 b").arg(mot));
    const QByteArray avant = hote.DocDonnees()->serialiser();
    volet.Valider();
    // The split into blocks is undone on reading, so Valider without an edit writes nothing.
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);

    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("!"));
    // Leaving the record writes the appended "!", and the short text of the next record loads as a
    // single block.
    volet.Suivant();
    QCOMPARE(memo->document()->blockCount(), 1);
    QCOMPARE(affiche(memo), QStringLiteral("des mots courts"));
    QCOMPARE(texteDe(hote.DocDonnees(), QStringLiteral("/base/r[1]/t")), QStringLiteral("a %1 b!").arg(mot));
    volet.Precedent();
    QCOMPARE(affiche(memo), QStringLiteral("a %1 b!").arg(mot));
    QVERIFY(boites.liste.isEmpty());
}

// The actions tried on a memo while it is still loading. The Aussitot ones run right after the
// record is reached; SuivantUneFoisCharge waits until loading ends.
enum ActionMemo { SuivantAussitot, ValiderAussitot, AjouterAussitot, SuivantUneFoisCharge, FrappeAuDebut, FrappeALaFin };
Q_DECLARE_METATYPE(ActionMemo)

void TestChamps::memoEnChargement_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<ActionMemo>("action");
    // Each row holds the long text, the action, and the text expected in the node afterwards.
    QTest::addColumn<QString>("attendu");  // the node's text after the action

    // Texts long enough to be given to the memo in several parts.
    const QList<QPair<const char*, QString>> textes{
        {"une ligne de mots", repeter(QStringLiteral("mot court "), 600000)},
        {"lignes é 漢 😀", repeter(QStringLiteral("ligne é 漢 😀\n"), 600000)},
    };
    // Each text gives six rows. The expected text is the same text, with Z in front or ! at the
    // end for the two rows that type.
    for (const auto& [nom, texte] : textes) {
        QTest::addRow("%s, Suivant aussitôt", nom) << texte << SuivantAussitot << texte;
        QTest::addRow("%s, Valider aussitôt", nom) << texte << ValiderAussitot << texte;
        QTest::addRow("%s, Ajouter aussitôt", nom) << texte << AjouterAussitot << texte;
        QTest::addRow("%s, Suivant une fois chargé", nom) << texte << SuivantUneFoisCharge << texte;
        QTest::addRow("%s, frappe au début", nom) << texte << FrappeAuDebut << u'Z' + texte;
        QTest::addRow("%s, frappe à la fin", nom) << texte << FrappeALaFin << texte + u'!';
    }
}

// What is done on a record while its long memo is still being given to the
// window acts on the whole text: unchanged, nothing is written and the file
// saved is the very file read; changed, the whole text is written with the
// change.
void TestChamps::memoEnChargement()
{
    QFETCH(QString, texte);
    QFETCH(ActionMemo, action);
    QFETCH(QString, attendu);

    // Three records, with the long text in the middle one.
    const QByteArray source =
        QStringLiteral("<base><r><t>court</t></r><r><t>%1</t></r><r><t>fin</t></r></base>").arg(texte).toUtf8();
    QTemporaryDir dossier;
    // The source is also written to a file, so an unchanged save can be compared with it byte for
    // byte.
    const QString fichier = ombel::test::ecrire(dossier.path(), QStringLiteral("donnees.xml"), source);
    Messages boites;
    Hote hote(source, "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/r\" navigation=\"yes\" crd=\"yes\">"
                      "<MEMO node=\"t\" caption=\"T\"/></PANEL></OMBEL>");
    hote.conteneur.show();
    const dom::DocumentPtr doc = hote.DocDonnees();
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    // Record 2's memo starts loading its text in parts.
    volet.Suivant();
    auto* memo = qobject_cast<ZoneMemo*>(controle(volet, 0));
    QVERIFY(memo);
    QVERIFY(memo->enChargement());
    // The document's version, so the test can tell whether anything was written.
    const quint64 version = doc->version();

    switch (action) {
    case SuivantAussitot:
        volet.Suivant();
        break;
    case ValiderAussitot:
        volet.Valider();
        break;
    case AjouterAussitot:
        volet.Ajouter();
        break;
    case SuivantUneFoisCharge:
        // QTRY_VERIFY runs the event loop until the memo has finished loading.
        QTRY_VERIFY(!memo->enChargement());
        volet.Suivant();
        break;
    case FrappeAuDebut:
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("Z"));
        volet.Suivant();
        break;
    case FrappeALaFin:
        memo->setFocus();
        // Ctrl+End reaches the end of the whole text, even the part not yet given to the memo, so
        // "!" follows its last character.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("!"));
        volet.Valider();
        break;
    }
    QVERIFY(doc->selectSingleNode(QStringLiteral("/base/r[2]/t")).aPourTexte(attendu));
    doc->enregistrer(fichier);
    // Ajouter is left out because adding a record changes the document even when the text is kept.
    if (attendu == texte && action != AjouterAussitot) {
        // The version is unchanged, so nothing was written during loading.
        QCOMPARE(doc->version(), version);
        QFile relu(fichier);
        QVERIFY(relu.open(QIODevice::ReadOnly));
        QVERIFY(relu.readAll() == source);
    }
    // Reading the saved file back confirms that the whole text, with any change, reached the disk.
    QVERIFY(dom::charger(fichier)->selectSingleNode(QStringLiteral("/base/r[2]/t")).aPourTexte(attendu));
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::valeurIntacte_data()
{
    // Columns: the field type, the stored value, and what the field shows.
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("vu");

    const QList<QPair<const char*, QString>> valeurs{
        {"espaces autour", QStringLiteral("  deux espaces  ")},
        {"tabulation", QStringLiteral("a\tb")},
        {"espace insécable", QStringLiteral("Prix\u00A0: 10\u00A0€, « citation\u202F»")},
        {"saut de ligne", QStringLiteral("ligne 1\nligne 2")},
        {"saut de ligne final", QStringLiteral("fin\n")},
        {"caractères du XML", QStringLiteral("<a href=\"x\">&amp;</a> 'b'")},
        {"U+FEFF au début", QStringLiteral("\uFEFFmot")},
    };
    // Every value, for both the edit and the memo, is shown exactly as it is stored.
    for (const char* champ : {"EDIT", "MEMO"})
        for (const auto& [nom, valeur] : valeurs)
            QTest::addRow("%s, %s", champ, nom) << QString::fromLatin1(champ) << valeur << valeur;
    // The edit shows a carriage return as itself.
    QTest::newRow("EDIT, retour chariot") << "EDIT" << QStringLiteral("a\rb") << QStringLiteral("a\rb");
    // The memo shows these as line breaks; unchanged, it writes nothing.
    QTest::newRow("MEMO, retour chariot") << "MEMO" << QStringLiteral("a\rb") << QStringLiteral("a\nb");
    // The memo shows CR LF as a single line break, and still writes nothing back.
    QTest::newRow("MEMO, retour chariot et saut de ligne") << "MEMO" << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("MEMO, séparateur de ligne") << "MEMO" << QStringLiteral("a\u2028b") << QStringLiteral("a\nb");
}

// Showing a record and validating it without a change writes back exactly the
// text that was there.
void TestChamps::valeurIntacte()
{
    QFETCH(QString, champ);
    QFETCH(QString, valeur);
    QFETCH(QString, vu);

    // The value is escaped for an attribute. Newline, carriage return and tab become character
    // references, because an XML parser turns literal ones in attribute values into spaces.
    QString attribut = valeur.toHtmlEscaped();
    attribut.replace(u'\n', QLatin1String("&#10;")).replace(u'\r', QLatin1String("&#13;")).replace(u'\t', QLatin1String("&#9;"));
    Messages boites;
    Hote hote(QStringLiteral("<base><fiche v=\"%1\"/></base>").arg(attribut).toUtf8(),
              QStringLiteral("<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
                             "<%1 node=\"@v\" caption=\"V\"/></PANEL></OMBEL>")
                  .arg(champ)
                  .toUtf8());
    const dom::DocumentPtr doc = hote.DocDonnees();
    const QString v = QStringLiteral("/base/fiche/@v");
    // The attribute holds the exact value before any field reads it.
    QCOMPARE(texteDe(doc, v), valeur);

    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QCOMPARE(affiche(controle(volet, 0)), vu);
    const quint64 version = doc->version();
    volet.Valider();
    QCOMPARE(texteDe(doc, v), valeur);
    // The same version means Valider wrote nothing, not even the identical text.
    QCOMPARE(doc->version(), version);
    QVERIFY(boites.liste.isEmpty());
}

void TestChamps::dateEnTexte_data()
{
    // Each row gives a QDate and the text DateEnTexte makes of it.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("texte");

    QTest::newRow("ordinaire") << QDate(2024, 3, 5) << "20240305";
    QTest::newRow("fin d'année") << QDate(1999, 12, 31) << "19991231";
    QTest::newRow("année 999") << QDate(999, 12, 31) << "09991231";
    QTest::newRow("année 5") << QDate(5, 1, 1) << "00050101";
    // Year 10000 gives nine characters: the year is padded to at least four digits, never cut.
    QTest::newRow("année 10000") << QDate(10000, 1, 1) << "100000101";
    // An invalid QDate gives eight zeros.
    QTest::newRow("date non valable") << QDate() << "00000000";
}

// Eight characters, year first, each part padded with zeros.
void TestChamps::dateEnTexte()
{
    QFETCH(QDate, date);
    QFETCH(QString, texte);
    QCOMPARE(DateEnTexte(date), texte);
}

QTEST_MAIN(TestChamps)
#include "tst_champs.moc"

// Record operations of a panel: moving between same-named siblings, adding a
// record under the first parent its pattern names, deleting the current one.

#include "support/banc.h"

#include "core/erreurs.h"
#include "dom/document.h"
#include "engine/ctrllistbox.h"
#include "engine/ctrlui.h"
#include "engine/volet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace ombel;
using ombel::test::Hote;
using ombel::test::Messages;
using ombel::test::xml;

namespace {

// "r#2" for an element with an id, the node name otherwise, "(aucun)" for null.
QString decrire(const dom::Node& n)
{
    if (!n)
        return QStringLiteral("(aucun)");
    // Elements with no id, and other node kinds, give their node name alone, for example "note",
    // or "#comment" for a comment.
    const dom::Node id = n.getNamedItem(QStringLiteral("id"));
    return id ? n.nodeName() + u'#' + id.text() : n.nodeName();
}

// The ids of the element children of `parent`, in order.
QStringList ids(const dom::Node& parent)
{
    QStringList liste;
    // Only element children are listed: text between records and comments are skipped.
    for (dom::Node n = parent.firstChild(); n; n = n.nextSibling())
        if (n.isElement())
            liste << decrire(n);
    return liste;
}

QLineEdit* edit(const TVolet& volet, int position)
{
    // Null when no control sits at that position or when it is not a QLineEdit.
    TCtrlUI* champ = volet.Controleur(position);
    return champ ? qobject_cast<QLineEdit*>(champ->Controle()) : nullptr;
}

// One panel "liste" over the records `motif` of the data document, with an
// edit bound to `chemin`.
QByteArray interfaceListe(const QByteArray& motif, const QByteArray& chemin = "nom")
{
    // motif and chemin go into attribute values as they are, with no escaping, so neither may hold
    // a double quote; the panel has navigation and crd set to "yes".
    return "<OMBEL><PANEL name=\"liste\" title=\"Liste\" nodes=\"" + motif
           + "\" navigation=\"yes\" crd=\"yes\">"
             "<EDIT node=\""
           + chemin + "\" libelle=\"Nom\"/></PANEL></OMBEL>";
}

void appliquer(TVolet& volet, const QString& operation)
{
    // An unknown name stops the test run with qFatal, so a misspelled operation in a data row
    // cannot pass silently.
    if (operation == QLatin1String("Premier"))
        volet.Premier();
    else if (operation == QLatin1String("Precedent"))
        volet.Precedent();
    else if (operation == QLatin1String("Suivant"))
        volet.Suivant();
    else if (operation == QLatin1String("Dernier"))
        volet.Dernier();
    else
        qFatal("unknown operation %s", qPrintable(operation));
}

}  // namespace

class TestEnregistrements : public QObject {
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void navigationSansEnregistrement();
    void ajouter();
    void ajouterParentIntrouvable();
    void ajouterSecondElementRacine();
    void supprimer_data();
    void supprimer();
    void memoireStableAuFilDesDeplacements();
};

void TestEnregistrements::navigation_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QStringList>("operations");
    // The current record after each operation.
    QTest::addColumn<QStringList>("attendus");

    // Records written one per line: the spaces between them are not nodes.
    const QByteArray trois = "<base>\n"
                             "  <r id=\"1\"><nom>un</nom></r>\n"
                             "  <r id=\"2\"><nom>deux</nom></r>\n"
                             "  <r id=\"3\"><nom>trois</nom></r>\n"
                             "</base>\n";
    // Suivant on the last record keeps it.
    QTest::newRow("suivant jusqu'au bout")
        << trois << QStringList{"Suivant", "Suivant", "Suivant"} << QStringList{"r#2", "r#3", "r#3"};
    // Premier on the first record keeps it, and so does Precedent.
    QTest::newRow("dernier, precedent, premier")
        << trois << QStringList{"Dernier", "Precedent", "Premier", "Premier", "Precedent"}
        << QStringList{"r#3", "r#2", "r#1", "r#1", "r#1"};
    QTest::newRow("dernier sur le dernier") << trois << QStringList{"Dernier", "Dernier", "Suivant"}
                                            << QStringList{"r#3", "r#3", "r#3"};

    const QByteArray commentaire = "<base>\n"
                                   "  <r id=\"1\"><nom>un</nom></r>\n"
                                   "  <!-- séparation -->\n"
                                   "  <r id=\"2\"><nom>deux</nom></r>\n"
                                   "  <r id=\"3\"><nom>trois</nom></r>\n"
                                   "</base>\n";
    // The comment stops Suivant and Precedent, which stay on r#1 and r#2, yet Premier still
    // reaches r#1 from r#2 and Dernier reaches r#3.
    QTest::newRow("commentaire entre deux enregistrements")
        << commentaire << QStringList{"Suivant", "Dernier", "Precedent", "Precedent", "Premier"}
        << QStringList{"r#1", "r#3", "r#2", "r#2", "r#1"};

    const QByteArray autreElement = "<base>\n"
                                    "  <r id=\"1\"><nom>un</nom></r>\n"
                                    "  <intercalaire/>\n"
                                    "  <r id=\"2\"><nom>deux</nom></r>\n"
                                    "</base>\n";
    // Another element between the records also stops Suivant and Precedent, but not Dernier.
    QTest::newRow("autre élément entre deux enregistrements")
        << autreElement << QStringList{"Suivant", "Dernier", "Precedent"} << QStringList{"r#1", "r#2", "r#2"};

    const QByteArray entete = "<base>\n"
                              "  <titre>Liste</titre>\n"
                              "  <r id=\"1\"><nom>un</nom></r>\n"
                              "  <r id=\"2\"><nom>deux</nom></r>\n"
                              "  <r id=\"3\"><nom>trois</nom></r>\n"
                              "</base>\n";
    // Premier stays on r#3 because the first element of base is titre, not a record, while
    // Precedent still walks back from r#3 to r#1 one step at a time.
    QTest::newRow("en-tête avant les enregistrements")
        << entete << QStringList{"Dernier", "Premier", "Precedent", "Precedent", "Precedent"}
        << QStringList{"r#3", "r#3", "r#2", "r#1", "r#1"};

    const QByteArray pied = "<base>\n"
                            "  <r id=\"1\"><nom>un</nom></r>\n"
                            "  <r id=\"2\"><nom>deux</nom></r>\n"
                            "  <fin/>\n"
                            "</base>\n";
    // Dernier from r#1 stays put because the last element is fin; Suivant still moves to r#2.
    QTest::newRow("élément final après les enregistrements")
        << pied << QStringList{"Dernier", "Suivant", "Suivant", "Dernier"} << QStringList{"r#1", "r#2", "r#2", "r#2"};
}

// Every move writes the controls into the record it leaves (or stays on), then
// shows the record it reaches.
void TestEnregistrements::navigation()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QStringList, operations);
    QFETCH(QStringList, attendus);

    Messages messages;
    Hote hote(donnees, interfaceListe("base/r"));
    TVolet& volet = hote.afficher(QStringLiteral("liste"));
    QCOMPARE(decrire(volet.Noeud()), QStringLiteral("r#1"));
    QLineEdit* champ = edit(volet, 0);
    QVERIFY(champ);
    QCOMPARE(champ->text(), QStringLiteral("un"));

    // Before each move a distinct text is typed, so the check below tells which record received
    // it.
    for (int i = 0; i < operations.size(); ++i) {
        const dom::Node quitte = volet.Noeud();
        const QString saisie = QStringLiteral("saisie %1").arg(i);
        champ->setText(saisie);
        appliquer(volet, operations[i]);

        QCOMPARE(decrire(volet.Noeud()), attendus[i]);
        // The record left gets the text even when the move keeps the same record, as Suivant on
        // the last one does.
        QCOMPARE(quitte.selectSingleNode(QStringLiteral("nom")).text(), saisie);
        // After the move the field shows the nom of the record reached.
        QCOMPARE(champ->text(), volet.Noeud().selectSingleNode(QStringLiteral("nom")).text());
    }
    QVERIFY(messages.liste.isEmpty());
}

// A panel without a current record: the moves and Supprimer change nothing.
void TestEnregistrements::navigationSansEnregistrement()
{
    Messages messages;
    const QByteArray donnees = "<base><r id=\"1\"><nom>un</nom></r></base>";
    // The empty nodes pattern selects nothing, so the panel opens with no current record.
    Hote hote(donnees, interfaceListe(""));
    TVolet& volet = hote.afficher(QStringLiteral("liste"));
    QVERIFY(!volet.Noeud());
    // The serialization before the moves is the reference: nothing may be written without a
    // record.
    const QByteArray avant = hote.DocDonnees()->serialiser();

    for (const char* operation : {"Premier", "Precedent", "Suivant", "Dernier"})
        appliquer(volet, QString::fromLatin1(operation));
    volet.Supprimer();

    QVERIFY(!volet.Noeud());
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    QVERIFY(messages.liste.isEmpty());
}

void TestEnregistrements::ajouter()
{
    Messages messages;
    const QByteArray donnees = "<carnet>\n"
                               "  <clients>\n"
                               "    <client id=\"1\"><nom>Alice</nom></client>\n"
                               "    <client id=\"2\"><nom>Bob</nom></client>\n"
                               "    <note>fin de liste</note>\n"
                               "  </clients>\n"
                               "  <clients>\n"
                               "    <client id=\"9\"><nom>Zoé</nom></client>\n"
                               "  </clients>\n"
                               "</carnet>\n";
    const QByteArray interface = "<OMBEL><PANEL name=\"clients\" title=\"Clients\" nodes=\"carnet/clients/client\" "
                                 "crd=\"yes\">"
                                 "<EDIT node=\"nom\" libelle=\"Nom\"/>"
                                 "<!-- l'identifiant -->"
                                 "<EDIT node=\"@id\" libelle=\"Identifiant\"/>"
                                 "</PANEL></OMBEL>";
    Hote hote(donnees, interface);
    // The window is shown and made active so that focus changes take effect and can be checked.
    hote.conteneur.show();
    QVERIFY(QTest::qWaitForWindowActive(&hote.conteneur));
    TVolet& volet = hote.afficher(QStringLiteral("clients"));
    QCOMPARE(decrire(volet.Noeud()), QStringLiteral("client#1"));
    // The data holds two clients elements; the new record must go into the first, the one the
    // pattern's parent part names first.
    const dom::Node premierClients = hote.DocDonnees()->selectSingleNode(QStringLiteral("carnet/clients"));
    const dom::Node secondClients = hote.DocDonnees()->selectSingleNode(QStringLiteral("carnet/clients[2]"));
    const dom::Node alice = volet.Noeud();

    // What was typed into the record being left is written first; the focus
    // is elsewhere so that the move of the focus shows.
    edit(volet, 0)->setText(QStringLiteral("Alicia"));
    // The focus is put on the second field, so that giving it to the first field after Ajouter can
    // be seen.
    edit(volet, 1)->setFocus();
    QTRY_VERIFY(edit(volet, 1)->hasFocus());
    volet.Ajouter();

    QCOMPARE(alice.selectSingleNode(QStringLiteral("nom")).text(), QStringLiteral("Alicia"));

    // The new record is appended as the last child of the first clients.
    const dom::Node nouveau = premierClients.lastChild();
    QCOMPARE(nouveau.nodeName(), QStringLiteral("client"));
    QVERIFY(volet.Noeud() == nouveau);
    // It comes after the note element, and its empty id gives "client#"; the second clients is
    // unchanged.
    QCOMPARE(ids(premierClients), (QStringList{"client#1", "client#2", "note", "client#"}));
    QCOMPARE(ids(secondClients), QStringList{"client#9"});

    // One attribute id, empty; one child nom holding one empty text node.
    QCOMPARE(int(nouveau.attributes().size()), 1);
    // The attribute is id, taken from the "@id" field, with empty text.
    QCOMPARE(nouveau.attribute(0).nodeName(), QStringLiteral("id"));
    QCOMPARE(nouveau.attribute(0).text(), QString());
    // The child nom comes from the "nom" field; the comment between the two EDIT elements makes no
    // node and takes no control position.
    const dom::NodeList enfants = nouveau.childNodes();
    QCOMPARE(int(enfants.size()), 1);
    QCOMPARE(enfants[0].nodeName(), QStringLiteral("nom"));
    const dom::NodeList textes = enfants[0].childNodes();
    QCOMPARE(int(textes.size()), 1);
    QVERIFY(textes[0].isText());
    QCOMPARE(textes[0].text(), QString());

    // The controls show the new record and the first one has the focus.
    QCOMPARE(edit(volet, 0)->text(), QString());
    QCOMPARE(edit(volet, 1)->text(), QString());
    QVERIFY(edit(volet, 0)->isEnabled());
    // QTRY_VERIFY runs the event loop until the focus has moved to the first field, or times out.
    QTRY_VERIFY(edit(volet, 0)->hasFocus());

    // Typing into the new record and validating fills its nodes.
    edit(volet, 0)->setText(QStringLiteral("Nouveau"));
    edit(volet, 1)->setText(QStringLiteral("3"));
    // Valider writes the fields into the current record, which is now the new one.
    volet.Valider();
    QCOMPARE(nouveau.selectSingleNode(QStringLiteral("nom")).text(), QStringLiteral("Nouveau"));
    QCOMPARE(nouveau.getNamedItem(QStringLiteral("id")).text(), QStringLiteral("3"));
    QVERIFY(messages.liste.isEmpty());
}

// A panel reached from another one with a relative pattern: the parent part of
// its pattern is looked up from the document, where it names nothing.
void TestEnregistrements::ajouterParentIntrouvable()
{
    Messages messages;
    const QByteArray donnees = "<carnet>"
                               "<client id=\"1\"><x><y id=\"a\"><nom>un</nom></y></x></client>"
                               "</carnet>";
    const QByteArray interface = "<OMBEL>"
                                 "<PANEL name=\"default\" title=\"Clients\" nodes=\"carnet/client\">"
                                 "<EDIT node=\"@id\" libelle=\"Id\"/></PANEL>"
                                 "<PANEL name=\"relatif\" title=\"Relatif\" nodes=\"./x/y\" crd=\"yes\">"
                                 "<EDIT node=\"nom\" libelle=\"Nom\"/></PANEL>"
                                 "</OMBEL>";
    Hote hote(donnees, interface);
    hote.afficher(QStringLiteral("default"));
    // relatif is shown after default, so its relative pattern starts from the current client.
    TVolet& volet = hote.afficher(QStringLiteral("relatif"));
    QCOMPARE(decrire(volet.Noeud()), QStringLiteral("y#a"));
    // The serialization before Ajouter must stay, so the failed lookup writes nothing, not even
    // the field.
    const QByteArray avant = hote.DocDonnees()->serialiser();
    const dom::Node courant = volet.Noeud();

    QString message;
    try {
        volet.Ajouter();
    } catch (const Erreur& erreur) {
        message = erreur.message();
    }
    // The Erreur names the parent part "./x", which selects nothing from the document.
    QCOMPARE(message, QStringLiteral("Aucun élément ne correspond à \"./x\""));
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    QVERIFY(volet.Noeud() == courant);
    QCOMPARE(edit(volet, 0)->text(), QStringLiteral("un"));
    QVERIFY(messages.liste.isEmpty());
}

// nodes="//client": the parent part "/" is the document node, which takes no
// second document element.
void TestEnregistrements::ajouterSecondElementRacine()
{
    Messages messages;
    const QByteArray donnees = "<clients><client id=\"1\"><nom>Alice</nom></client></clients>";
    Hote hote(donnees, interfaceListe("//client"));
    TVolet& volet = hote.afficher(QStringLiteral("liste"));
    QCOMPARE(decrire(volet.Noeud()), QStringLiteral("client#1"));
    const dom::Node alice = volet.Noeud();
    const QByteArray avant = hote.DocDonnees()->serialiser();

    // erreurDom is set only when ErreurDom is thrown; any other exception leaves the test and
    // fails it.
    bool erreurDom = false;
    QString message;
    try {
        volet.Ajouter();
    } catch (const dom::ErreurDom& erreur) {
        erreurDom = true;
        message = erreur.message();
    }
    QVERIFY(erreurDom);
    QVERIFY(!message.isEmpty());
    // A non-empty message that is not the failed-lookup message shows that the parent "/" was
    // found and the insertion itself was refused.
    QVERIFY(!message.startsWith(QLatin1String("Aucun élément")));
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    // The document node still holds its single element.
    QCOMPARE(int(hote.DocDonnees()->node().childNodes().size()), 1);
    QVERIFY(volet.Noeud() == alice);
    QVERIFY(messages.liste.isEmpty());
}

void TestEnregistrements::supprimer_data()
{
    QTest::addColumn<QByteArray>("donnees");
    // Suivant moves made before the deletion.
    QTest::addColumn<int>("avance");
    QTest::addColumn<QString>("courantAttendu");
    QTest::addColumn<QStringList>("restants");
    QTest::addColumn<QString>("texteAttendu");

    // Each record is its own text, which the field bound to "." shows.
    const QByteArray trois = "<base>\n"
                             "  <r id=\"1\">un</r>\n"
                             "  <r id=\"2\">deux</r>\n"
                             "  <r id=\"3\">trois</r>\n"
                             "</base>\n";
    // In the middle, the previous sibling r#1 becomes current.
    QTest::newRow("celui du milieu") << trois << 1 << "r#1" << QStringList{"r#1", "r#3"} << "un";
    // The first has no previous sibling, so the next one, r#2, is taken.
    QTest::newRow("le premier") << trois << 0 << "r#2" << QStringList{"r#2", "r#3"} << "deux";
    // The last one falls back to the previous sibling, r#2.
    QTest::newRow("le dernier") << trois << 2 << "r#2" << QStringList{"r#1", "r#2"} << "deux";
    // No record left: the control keeps what it held.
    QTest::newRow("le seul") << QByteArray("<base><r id=\"1\">un</r></base>") << 0 << "(aucun)" << QStringList{}
                             << "saisie perdue";
    // The previous sibling is a comment, and it becomes current, with its text "note" shown in the
    // field.
    QTest::newRow("précédé d'un commentaire")
        << QByteArray("<base><!--note--><r id=\"1\">un</r><r id=\"2\">deux</r></base>") << 0 << "#comment"
        << QStringList{"r#2"} << "note";
    // The next sibling is another element, not a record, and it still becomes current.
    QTest::newRow("suivi d'un autre élément")
        << QByteArray("<base><r id=\"1\">un</r><autre id=\"x\">autre</autre></base>") << 0 << "autre#x"
        << QStringList{"autre#x"} << "autre";
}

// Supprimer drops what was typed, takes the previous sibling (else the next
// one), whatever it is, and shows it.
void TestEnregistrements::supprimer()
{
    QFETCH(QByteArray, donnees);
    QFETCH(int, avance);
    QFETCH(QString, courantAttendu);
    QFETCH(QStringList, restants);
    QFETCH(QString, texteAttendu);

    Messages messages;
    // The field is the record's own text, so that any node kind can show.
    Hote hote(donnees, interfaceListe("base/r", "."));
    TVolet& volet = hote.afficher(QStringLiteral("liste"));
    // avance Suivant moves choose the record to delete: 0 for the first, 2 for the third.
    for (int i = 0; i < avance; ++i)
        volet.Suivant();
    const dom::Node supprime = volet.Noeud();
    const QString texteAvant = supprime.text();
    // Typed before the deletion; it must reach neither the deleted record nor the one shown
    // afterwards.
    edit(volet, 0)->setText(QStringLiteral("saisie perdue"));

    volet.Supprimer();

    QCOMPARE(decrire(volet.Noeud()), courantAttendu);
    QCOMPARE(ids(hote.DocDonnees()->documentElement()), restants);
    // The deleted node is detached and has no parent any more.
    QVERIFY(!supprime.parentNode());
    // Nothing was written: neither into the deleted record nor elsewhere.
    QCOMPARE(supprime.text(), texteAvant);
    QVERIFY(!hote.DocDonnees()->serialiser().contains("saisie perdue"));
    // The field shows the new current node's text, or keeps "saisie perdue" when nothing is left.
    QCOMPARE(edit(volet, 0)->text(), texteAttendu);
    QVERIFY(messages.liste.isEmpty());
}

// Every move writes every field back; what the document keeps for the handles
// must not grow with the number of moves, whatever the kind of field.
void TestEnregistrements::memoireStableAuFilDesDeplacements()
{
    Messages messages;
    Hote hote("<base>"
              "<r ville=\"V1\"><nom>A<!--c--></nom><notes>n1</notes><e>x</e><e>y</e></r>"
              "<r ville=\"V2\"><nom>B</nom><notes/><e>z</e></r>"
              "</base>",
              "<OMBEL><PANEL name=\"p\" title=\"P\" nodes=\"base/r\" navigation=\"yes\">"
              "<EDIT node=\"nom\" caption=\"Nom\"/><EDIT node=\"@ville\" caption=\"Ville\"/>"
              "<MEMO node=\"notes\" caption=\"Notes\"/><LISTBOX node=\"e\" caption=\"E\"/>"
              "</PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    // Positions 2 and 3 are the MEMO and the LISTBOX, in the order of their elements in the PANEL.
    auto* memo = qobject_cast<QPlainTextEdit*>(volet.Controleur(2)->Controle());
    auto* liste = qobject_cast<ombel::ListeEntrees*>(volet.Controleur(3)->Controle());
    QVERIFY(edit(volet, 0) && edit(volet, 1) && memo && liste);

    const dom::Document& doc = *hote.DocDonnees();
    size_t gardesApres100 = 0;
    // Odd moves are Suivant and even ones Precedent, so odd texts go into the first record and
    // even texts into the second; the count after 100 moves is the baseline, taken once the
    // handles are in use.
    for (int deplacement = 1; deplacement <= 10000; ++deplacement) {
        const QString texte = QString::number(deplacement);
        edit(volet, 0)->setText(texte);
        edit(volet, 1)->setText(texte);
        memo->setPlainText(texte);
        // Every line of the list gets the text: two lines for the first record, one for the
        // second.
        for (int ligne = 0; ligne < liste->count(); ++ligne)
            liste->setText(ligne, texte);
        if (deplacement % 2)
            volet.Suivant();
        else
            volet.Precedent();
        if (deplacement == 100)
            gardesApres100 = doc.nombreNoeudsGardes();
    }
    // After 10000 moves the document keeps as many handles as after 100.
    QCOMPARE(doc.nombreNoeudsGardes(), gardesApres100);
    // Move 10000 is a Precedent, so the first record is current; with no id, decrire gives just
    // "r".
    QCOMPARE(decrire(volet.Noeud()), QStringLiteral("r"));
    // The first record last got 9999 and the second 10000, in every field, and setting nom to its
    // text replaced the comment inside "A<!--c-->".
    QCOMPARE(hote.DocDonnees()->serialiser(),
             xml("<base><r ville=\"9999\"><nom>9999</nom><notes>9999</notes><e>9999</e><e>9999</e></r>"
                 "<r ville=\"10000\"><nom>10000</nom><notes>10000</notes><e>10000</e></r></base>")
                 ->serialiser());
    QVERIFY(messages.liste.isEmpty());
}

QTEST_MAIN(TestEnregistrements)
#include "tst_enregistrements.moc"

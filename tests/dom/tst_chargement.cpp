// Loading documents: errors and their message, validation against the
// document type, the XML declaration, white space, entities, no network.

#include "aides.h"

#include "dom/chargement.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Encodes each UTF-16 code unit of `texte` as two bytes, high byte first when `grandBoutiste` is
// set and low byte first otherwise, with no byte order mark added. For example, é (U+00E9) becomes
// 00 E9 big-endian and E9 00 little-endian; characters beyond the BMP come out as their two
// surrogate units.
QByteArray utf16(const QString& texte, bool grandBoutiste)
{
    QByteArray octets;
    for (const QChar c : texte) {
        const char fort = char(c.unicode() >> 8), faible = char(c.unicode() & 0xFF);
        octets.append(grandBoutiste ? fort : faible);
        octets.append(grandBoutiste ? faible : fort);
    }
    return octets;
}

// Walks `n` and its following siblings, descending only into element children, and stops at the
// first entity reference node; attributes are not inspected, and a null start yields false.
bool contientReferenceEntite(const xmlNode* n)
{
    for (; n; n = n->next)
        if (n->type == XML_ENTITY_REF_NODE || (n->type == XML_ELEMENT_NODE && contientReferenceEntite(n->children)))
            return true;
    return false;
}

// Listens on a local port from its own thread and records whether anybody
// connected; a connection is closed at once, so a client never waits.
class ServeurEspion {
public:
    // Starts the listening thread, then blocks on the future until that thread has bound its
    // socket, so `port()` is meaningful as soon as construction returns.
    ServeurEspion()
    {
        std::promise<quint16> port;
        std::future<quint16> portConnu = port.get_future();
        // The promise is moved into the lambda, which must be mutable so that `servir` can take it
        // by non-const reference and call `set_value`.
        fil_ = std::thread([this, p = std::move(port)]() mutable { servir(p); });
        // `get` waits for `set_value` in the worker; `port_` is written here, in the owning
        // thread, so later reads need no synchronisation.
        port_ = portConnu.get();
    }
    ~ServeurEspion()
    {
        // The flag must be raised before `join`: otherwise the loop in `servir` never ends and the
        // join waits forever. The 20 ms poll bounds how long the destructor takes.
        arret_ = true;
        fil_.join();
    }
    ServeurEspion(const ServeurEspion&) = delete;
    ServeurEspion& operator=(const ServeurEspion&) = delete;

    quint16 port() const { return port_; }
    bool contacte() const { return contacte_; }

private:
    void servir(std::promise<quint16>& port)
    {
        // The server is created inside the worker thread, so it is only ever used from that
        // thread.
        QTcpServer serveur;
        // Port 0 lets the system pick a free port. If listening fails, `serverPort` reports 0,
        // which the test rejects.
        serveur.listen(QHostAddress::LocalHost, 0);
        port.set_value(serveur.serverPort());
        while (!arret_) {
            // The short timeout is what lets the loop see `arret_` soon after the destructor
            // raises it.
            if (serveur.waitForNewConnection(20)) {
                contacte_ = true;
                // Deleting the pending socket closes the connection at once, so a client that did
                // connect is not left waiting for a reply.
                delete serveur.nextPendingConnection();
            }
        }
    }

    quint16 port_ = 0;
    // Atomic because the owner writes it while the worker reads it in its loop.
    std::atomic<bool> arret_ = false;
    // Written by the worker and read by the test thread through `contacte()`.
    std::atomic<bool> contacte_ = false;
    // The thread is started in the constructor body, after both atomics have been initialised.
    std::thread fil_;
};

}  // namespace

// Qt Test pairs each `x_data` slot with `x`: the data slot fills a table, and `x` runs once per
// row, reading its columns with QFETCH.
class TestChargement : public QObject {
    Q_OBJECT

private slots:
    void erreurs_data();
    void erreurs();
    void erreurNommeLeTexte();
    void dtdAbsente();
    void validation_data();
    void validation();
    void declarationXml_data();
    void declarationXml();
    void blancs_data();
    void blancs();
    void entites_data();
    void entites();
    void pasDeReseau_data();
    void pasDeReseau();
};

void TestChargement::erreurs_data()
{
    QTest::addColumn<QString>("nom");  // as passed, relative to the fixtures folder
    QTest::addColumn<int>("ligne");    // -1: any
    QTest::addColumn<int>("code");     // -1: any

    // The three malformed rows spell the same file in three ways, to check that the message echoes
    // the name exactly as passed rather than a normalised path.
    const int balises = XML_ERR_TAG_NAME_MISMATCH;
    QTest::newRow("malformé, nom relatif") << "dom/malforme.xml" << 4 << balises;
    QTest::newRow("malformé, nom en ./") << "./dom/../dom/malforme.xml" << 4 << balises;
    QTest::newRow("malformé, nom absolu") << aides::fixture(QStringLiteral("malforme.xml")) << 4 << balises;
    // With -1 for both line and code, these rows only check that the load fails with a message in
    // the expected form.
    QTest::newRow("fichier absent") << "dom/absent.xml" << -1 << -1;
    QTest::newRow("dossier") << "dom" << -1 << -1;
    QTest::newRow("fichier vide") << "dom/vide.xml" << -1 << -1;
    QTest::newRow("non valide") << "dom/invalide.xml" << 5 << int(XML_DTD_MISSING_ATTRIBUTE);
}

void TestChargement::erreurs()
{
    QFETCH(QString, nom);
    QFETCH(int, ligne);
    QFETCH(int, code);

    aides::DossierCourant ici(aides::fixtures());
    const auto message = aides::messageDe<dom::ErreurChargement>([&] { dom::charger(nom); });
    QVERIFY2(message, "the load should have failed");

    // The expected shape is "Parse error <hex code> at <name>:<line>: <reason>". The name group is
    // greedy, so a name containing colons still splits at the last ":<digits>: ".
    static const QRegularExpression forme(QStringLiteral("^Parse error ([0-9A-F]+) at (.+):(\\d+): (\\S.*)$"));
    const QRegularExpressionMatch m = forme.match(*message);
    QVERIFY2(m.hasMatch(), qPrintable(*message));
    // The name must come back verbatim, so "./dom/../dom/malforme.xml" is not shortened to
    // "dom/malforme.xml".
    QCOMPARE(m.captured(2), nom);
    // The code is printed without zero padding, so a leading 0 is rejected.
    QVERIFY2(!m.captured(1).startsWith(u'0'), qPrintable(*message));
    bool hexa = false;
    // Base 16: "1F" reads as 31. `hexa` is false if the digits overflow a uint.
    const uint codeLu = m.captured(1).toUInt(&hexa, 16);
    QVERIFY(hexa);
    QVERIFY(codeLu != 0);
    if (code >= 0)
        QCOMPARE(codeLu, uint(code));
    if (ligne >= 0)
        QCOMPARE(m.captured(3).toInt(), ligne);
    const QString raison = m.captured(4);
    // The regex already requires a non-blank first character, and `$` can match before a final
    // newline, so this comparison is what catches trailing white space such as a newline.
    QCOMPARE(raison, raison.trimmed());
}

void TestChargement::erreurNommeLeTexte()
{
    const auto nomme = aides::messageDe<dom::ErreurChargement>(
        [] { dom::chargerTexte("<liste>\n<r>\n</liste>", QStringLiteral("saisie.xml")); });
    QVERIFY(nomme);
    QVERIFY2(nomme->startsWith(QStringLiteral("Parse error ")), qPrintable(*nomme));
    QVERIFY2(nomme->contains(QStringLiteral(" at saisie.xml:3: ")), qPrintable(*nomme));

    // Without a name, the message uses "texte" as the document name.
    const auto parDefaut = aides::messageDe<dom::ErreurChargement>([] { dom::chargerTexte("<r>"); });
    QVERIFY(parDefaut);
    QVERIFY2(parDefaut->contains(QStringLiteral(" at texte:1: ")), qPrintable(*parDefaut));
}

// A DTD that is not on this machine: the document opens, unvalidated, and the
// caller is told why.
void TestChargement::dtdAbsente()
{
    aides::DossierCourant ici(aides::fixtures());
    QStringList avertissements;
    // Warnings are appended to the list passed by pointer instead of making the load fail.
    const dom::DocumentPtr doc = dom::charger(QStringLiteral("dom/dtd-absente.xml"), {}, &avertissements);
    QCOMPARE(doc->documentElement().nodeName(), QStringLiteral("liste"));
    QCOMPARE(avertissements, QStringList{QStringLiteral("La DTD « absente.dtd » est introuvable sur cet ordinateur : "
                                                        "le document est ouvert sans validation.")});
}

void TestChargement::validation_data()
{
    QTest::addColumn<QString>("fichier");  // a fixture, or empty to load `corps`
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<int>("ligne");  // 0: valid

    const QByteArray dtd = "<!DOCTYPE liste [\n"
                           "<!ELEMENT liste (r*)>\n"
                           "<!ELEMENT r (#PCDATA)>\n"
                           "<!ATTLIST r id ID #REQUIRED>\n"
                           "]>\n";
    QTest::newRow("valide") << QString() << dtd + "<liste>\n<r id=\"a\">x</r>\n<r id=\"b\"/>\n</liste>" << 0;
    QTest::newRow("attribut requis absent") << QString() << dtd + "<liste>\n<r id=\"a\"/>\n<r/>\n</liste>" << 8;
    QTest::newRow("contenu hors modèle")
        << QString() << dtd + "<liste>\n<r id=\"a\"/>\n<r id=\"b\"><r id=\"c\"/></r>\n</liste>" << 8;
    QTest::newRow("attribut non déclaré")
        << QString() << dtd + "<liste>\n<r id=\"a\"/>\n<r id=\"b\" x=\"1\"/>\n</liste>" << 8;
    QTest::newRow("identifiant répété") << QString() << dtd + "<liste>\n<r id=\"a\"/>\n<r id=\"a\"/>\n</liste>" << 8;
    QTest::newRow("racine autre que le type") << QString() << dtd + "<r id=\"a\"/>" << 6;
    QTest::newRow("DTD externe, valide") << QStringLiteral("valide.xml") << QByteArray() << 0;
    QTest::newRow("DTD externe, non valide") << QStringLiteral("invalide.xml") << QByteArray() << 5;
}

void TestChargement::validation()
{
    QFETCH(QString, fichier);
    QFETCH(QByteArray, corps);
    QFETCH(int, ligne);

    // Texts are named interne.xml, so an error must mention " at interne.xml:<line>: "; fixtures
    // are named by their full path.
    const QString nom = fichier.isEmpty() ? QStringLiteral("interne.xml") : aides::fixture(fichier);
    dom::DocumentPtr doc;
    const auto message = aides::messageDe<dom::ErreurChargement>(
        [&] { doc = fichier.isEmpty() ? dom::chargerTexte(corps, nom) : dom::charger(nom); });
    if (ligne == 0) {
        // `value_or` lets an unexpected error message be shown in the failure report.
        QVERIFY2(!message, qPrintable(message.value_or(QString())));
        QCOMPARE(doc->documentElement().nodeName(), QStringLiteral("liste"));
    } else {
        QVERIFY2(message, "an invalid document should not load");
        QVERIFY2(message->contains(QStringLiteral(" at %1:%2: ").arg(nom).arg(ligne)), qPrintable(*message));
    }
}

void TestChargement::declarationXml_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("declaration");

    const QByteArray bomUtf8 = "\xEF\xBB\xBF", bomLe = "\xFF\xFE", bomBe = "\xFE\xFF";
    // The same text, é inside `r`, is used in every row, so each encoding must decode to the same
    // single character.
    const QString avecDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00E9</r>");
    const QString sansDecl = QStringLiteral("<r>\u00E9</r>");

    // "\xC3\xA9" is é in UTF-8; the ISO-8859-1 row gives é as the single byte E9.
    QTest::newRow("déclaration") << QByteArray("<?xml version=\"1.0\"?><r>\xC3\xA9</r>") << true;
    QTest::newRow("déclaration ISO-8859-1")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\xE9</r>") << true;
    QTest::newRow("sans déclaration") << QByteArray("<r>\xC3\xA9</r>") << false;
    // A processing instruction that is not the XML declaration must not count as one.
    QTest::newRow("instruction xml-stylesheet")
        << QByteArray("<?xml-stylesheet href=\"a.css\" type=\"text/css\"?><r>\xC3\xA9</r>") << false;
    QTest::newRow("BOM UTF-8, déclaration") << bomUtf8 + "<?xml version=\"1.0\"?><r>\xC3\xA9</r>" << true;
    QTest::newRow("BOM UTF-8, sans déclaration") << bomUtf8 + "<r>\xC3\xA9</r>" << false;
    QTest::newRow("UTF-16LE, déclaration") << bomLe + utf16(avecDecl, false) << true;
    QTest::newRow("UTF-16BE, déclaration") << bomBe + utf16(avecDecl, true) << true;
    QTest::newRow("UTF-16LE, sans déclaration") << bomLe + utf16(sansDecl, false) << false;
    QTest::newRow("UTF-16BE, sans déclaration") << bomBe + utf16(sansDecl, true) << false;
    // With no BOM, the encoding has to be recognised from the first bytes of the declaration
    // itself.
    QTest::newRow("UTF-16LE sans BOM, déclaration") << utf16(avecDecl, false) << true;
}

void TestChargement::declarationXml()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, declaration);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    QVERIFY(aides::ecrire(fichier, contenu));

    // Loading from memory and from disk must agree on both the declaration flag and the decoded
    // text.
    for (const dom::DocumentPtr& doc : {dom::chargerTexte(contenu), dom::charger(fichier)}) {
        QCOMPARE(doc->aDeclarationXml(), declaration);
        QCOMPARE(doc->documentElement().text(), QStringLiteral("\u00E9"));
    }
}

void TestChargement::blancs_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("parent");  // the element whose children are checked
    QTest::addColumn<QStringList>("enfants");
    QTest::addColumn<QString>("texte");  // its text

    const QStringList deuxFiches{QStringLiteral("r"), QStringLiteral("r")};
    // Indentation between records is dropped, so only the two `r` elements remain and the text
    // concatenates to "ab".
    QTest::newRow("une fiche par ligne") << QByteArray("<liste>\n  <r>a</r>\n  <r>b</r>\n</liste>") << "/liste"
                                         << deuxFiches << "ab";
    QTest::newRow("fins de ligne CR LF") << QByteArray("<liste>\r\n\t<r>a</r>\r\n\t<r>b</r>\r\n</liste>")
                                         << "/liste" << deuxFiches << "ab";
    QTest::newRow("éléments vides") << QByteArray("<liste>\n  <r/>\n  <r/>\n</liste>") << "/liste" << deuxFiches
                                    << "";
    // A comment is kept as a child, while the blank text around it is dropped.
    QTest::newRow("sous un commentaire")
        << QByteArray("<liste>\n  <!-- c -->\n  <r/>\n</liste>") << "/liste"
        << QStringList{QStringLiteral("#comment"), QStringLiteral("r")} << "";
    QTest::newRow("avec DTD") << QByteArray("<!DOCTYPE liste [<!ELEMENT liste (r*)><!ELEMENT r (#PCDATA)>]>\n"
                                            "<liste>\n  <r>a</r>\n  <r>b</r>\n</liste>")
                              << "/liste" << deuxFiches << "ab";
    // Under xml:space="preserve", whitespace-only text nodes are kept, giving the text "\n  a\n".
    QTest::newRow("xml:space preserve")
        << QByteArray("<liste xml:space=\"preserve\">\n  <r>a</r>\n</liste>") << "/liste"
        << QStringList{QStringLiteral("#text"), QStringLiteral("r"), QStringLiteral("#text")} << "\n  a\n";
    // Preserve set on `liste` also applies to its descendant `g`.
    QTest::newRow("xml:space preserve hérité")
        << QByteArray("<liste xml:space=\"preserve\"><g>\n <r/>\n</g></liste>") << "/liste/g"
        << QStringList{QStringLiteral("#text"), QStringLiteral("r"), QStringLiteral("#text")} << "\n \n";
    // An inner xml:space="default" switches off the inherited preserve, so the blank nodes are
    // dropped again.
    QTest::newRow("xml:space default sous preserve")
        << QByteArray("<liste xml:space=\"preserve\"><g xml:space=\"default\">\n <r/>\n</g></liste>") << "/liste/g"
        << QStringList{QStringLiteral("r")} << "";
    QTest::newRow("texte intact") << QByteArray("<r>  a \n\t b  </r>") << "/r" << QStringList{QStringLiteral("#text")}
                                  << "  a \n\t b  ";
    // Text nodes that carry non-blank content are kept in mixed content, spaces included.
    QTest::newRow("contenu mixte") << QByteArray("<p>un <b>deux</b> trois</p>") << "/p"
                                   << QStringList{QStringLiteral("#text"), QStringLiteral("b"), QStringLiteral("#text")}
                                   << "un deux trois";
}

void TestChargement::blancs()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, parent);
    QFETCH(QStringList, enfants);
    QFETCH(QString, texte);

    const dom::DocumentPtr doc = dom::chargerTexte(contenu);
    // `parent` is an XPath expression evaluated from the document.
    const dom::Node p = doc->selectSingleNode(parent);
    QVERIFY(p);
    const dom::NodeList liste = p.childNodes();
    QStringList noms;
    for (const dom::Node& n : liste)
        noms << n.nodeName();
    QCOMPARE(noms, enfants);
    // The links agree with the list: a record's next sibling is the next record.
    for (size_t i = 0; i + 1 < liste.size(); ++i) {
        QVERIFY(liste[i].nextSibling() == liste[i + 1]);
        QVERIFY(liste[i + 1].previousSibling() == liste[i]);
    }
    QCOMPARE(p.text(), texte);
}

void TestChargement::entites_data()
{
    QTest::addColumn<QString>("fichier");  // a fixture, or empty to load `contenu`
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("texte");

    // `e` is plain text, `m` contains markup, and `e2` refers to `e` twice, to cover nested
    // expansion.
    const QByteArray dtd = "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT nom (#PCDATA)><!ATTLIST r a CDATA #IMPLIED>"
                           "<!ENTITY e \"valeur\"><!ENTITY m \"<nom>N</nom>\"><!ENTITY e2 \"&e; et &e;\">]>";
    QTest::newRow("interne") << QString() << dtd + "<r>a &e; b</r>" << "/r" << "a valeur b";
    QTest::newRow("interne, dans un attribut") << QString() << dtd + "<r a=\"x&e;y\"/>" << "/r/@a" << "xvaleury";
    QTest::newRow("interne, avec balises") << QString() << dtd + "<r>&m;</r>" << "/r/nom" << "N";
    QTest::newRow("interne, imbriquée") << QString() << dtd + "<r>&e2;</r>" << "/r" << "valeur et valeur";
    // Covers the five predefined entities plus decimal and hexadecimal character references;
    // &#x1F600; lies outside the BMP.
    QTest::newRow("prédéfinies et caractères")
        << QString() << QByteArray("<r>&lt;&amp;&gt;&quot;&apos;&#233;&#x1F600;</r>") << "/r"
        << QStringLiteral("<&>\"'\u00E9\U0001F600");
    QTest::newRow("externe, premier") << QStringLiteral("entite-externe.xml") << QByteArray() << "/liste/r[1]/nom"
                                      << QStringLiteral("\u00C9ric");
    QTest::newRow("externe, fiches adjacentes")
        << QStringLiteral("entite-externe.xml") << QByteArray() << "/liste/r[1]/following-sibling::node()[1]/nom"
        << "B";
    // The name given to chargerTexte is the base of relative references.
    QFile source(aides::fixture(QStringLiteral("entite-externe.xml")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The same bytes are loaded from memory under a name in the fixtures folder, so the relative
    // external entity resolves as it does from the file.
    QTest::newRow("externe, depuis un texte") << QString() << source.readAll() << "/liste/r[2]/nom" << "B";
}

void TestChargement::entites()
{
    QFETCH(QString, fichier);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, chemin);
    QFETCH(QString, texte);

    const dom::DocumentPtr doc = fichier.isEmpty()
                                     ? dom::chargerTexte(contenu, aides::fixture(QStringLiteral("en-memoire.xml")))
                                     : dom::charger(aides::fixture(fichier));
    const dom::Node n = doc->selectSingleNode(chemin);
    QVERIFY(n);
    QCOMPARE(n.text(), texte);
    // Every entity must be substituted in the tree; `raw()` exposes the libxml2 node, whose
    // children and siblings are scanned for leftover references.
    QVERIFY(!contientReferenceEntite(doc->documentElement().raw()));
}

void TestChargement::pasDeReseau_data()
{
    QTest::addColumn<QString>("modele");  // %1: the port of a local server

    // Each URL points at the spy server on the loopback address; `%1` is filled with its port.
    QTest::newRow("DTD externe") << QStringLiteral("<!DOCTYPE r SYSTEM \"http://127.0.0.1:%1/r.dtd\"><r/>");
    QTest::newRow("DTD publique")
        << QStringLiteral("<!DOCTYPE r PUBLIC \"-//Ombel//Essai//FR\" \"http://127.0.0.1:%1/r.dtd\"><r/>");
    QTest::newRow("entité externe")
        << QStringLiteral("<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ENTITY e SYSTEM \"http://127.0.0.1:%1/e.txt\">]>"
                          "<r>&e;</r>");
}

void TestChargement::pasDeReseau()
{
    QFETCH(QString, modele);

    // The spy server is up before loading starts, so any fetch attempt would be recorded.
    ServeurEspion serveur;
    const quint16 port = serveur.port();
    QVERIFY(port != 0);
    QElapsedTimer chrono;
    chrono.start();
    // Failing is allowed, and so is loading without the DTD; using the network is not.
    try {
        const dom::DocumentPtr doc = dom::chargerTexte(modele.arg(port).toUtf8(), QStringLiteral("reseau.xml"));
        QCOMPARE(doc->documentElement().nodeName(), QStringLiteral("r"));
    } catch (const dom::ErreurChargement& e) {
        // A failure is acceptable, but it must still use the standard message form.
        QVERIFY2(e.message().startsWith(QStringLiteral("Parse error ")), qPrintable(e.message()));
    }
    // The load must not hang; 20 seconds is a generous bound.
    QVERIFY(chrono.elapsed() < 20000);
    // This is the real check: no connection reached the server during the load.
    QVERIFY2(!serveur.contacte(), "the loader connected to the server");
}

// Runs the tests with a QCoreApplication, so no GUI is needed. The .moc include below is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestChargement)
#include "tst_chargement.moc"

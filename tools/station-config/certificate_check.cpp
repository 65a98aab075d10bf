/*
 * Imports a server's DER certificate chain into GnuTLS, reads the leaf's subject, issuer and DNS
 * names for display, then verifies the chain against a trust list built from the system store or a
 * PEM file and, if asked, checks the leaf against the host name. The unique_ptr wrappers release
 * every imported certificate and the trust list on each early return. The verdict is filled in
 * step by step, so an early return keeps the default outcome NoCertificate or the outcome just
 * set, along with any names already read.
 */
#include "certificate_check.h"

#include <QStringList>

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <memory>
#include <vector>

namespace {

// The second argument 1 makes GnuTLS also free the CA certificates that were added to the list.
struct TrustListFree {
    void operator()(gnutls_x509_trust_list_st *list) const { gnutls_x509_trust_list_deinit(list, 1); }
};
using TrustList = std::unique_ptr<gnutls_x509_trust_list_st, TrustListFree>;

struct CertificateFree {
    void operator()(gnutls_x509_crt_int *crt) const { gnutls_x509_crt_deinit(crt); }
};
using Certificate = std::unique_ptr<gnutls_x509_crt_int, CertificateFree>;

// Any nonzero return gives an empty string, whether the name is absent or longer than the 256-byte
// buffer.
QString commonName(gnutls_x509_crt_t crt, bool ofIssuer)
{
    char buffer[256];
    // size goes in as the buffer's capacity and comes back as the length written, which is what
    // fromUtf8 is given.
    size_t size = sizeof buffer;
    const int rc = ofIssuer
                       ? gnutls_x509_crt_get_issuer_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, 0, buffer, &size)
                       : gnutls_x509_crt_get_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, 0, buffer, &size);
    return rc == 0 ? QString::fromUtf8(buffer, static_cast<qsizetype>(size)) : QString();
}

// Walks the subject alternative names by index until GnuTLS reports no more, keeping only DNS
// names. An entry too long for the buffer is skipped and the walk goes on; any other error ends
// it. With no DNS name it falls back to the subject's common name, so the result is e.g.
// "a.example, b.example" or just "plantdb".
QString namesOf(gnutls_x509_crt_t crt)
{
    QStringList names;
    for (unsigned i = 0;; ++i) {
        char buffer[256];
        // Reset on each pass, because the previous call overwrote it with a length.
        size_t size = sizeof buffer;
        const int type = gnutls_x509_crt_get_subject_alt_name(crt, i, buffer, &size, nullptr);
        if (type == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE)
            break;
        if (type == GNUTLS_SAN_DNSNAME)
            names << QString::fromUtf8(buffer, static_cast<qsizetype>(size));
        if (type < 0 && type != GNUTLS_E_SHORT_MEMORY_BUFFER)
            break;
    }
    if (names.isEmpty())
        names << commonName(crt, false);
    return names.join(QStringLiteral(", "));
}

QString statusText(unsigned status)
{
    gnutls_datum_t out{};
    if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &out, 0) < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(out.data), static_cast<qsizetype>(out.size));
    // The text is copied into the QString first, so the GnuTLS buffer can be freed here.
    gnutls_free(out.data);
    return text;
}

} // namespace

CertificateVerdict judgeServerCertificate(const QList<QByteArray> &chain, const QString &caFile, bool checkHostname,
                                          const QString &host)
{
    CertificateVerdict verdict;
    // Each handle is owned here as soon as it is initialised, so a failed import returns without
    // leaking. certificates keeps the raw handles in chain order for the verify call.
    std::vector<Certificate> owned;
    std::vector<gnutls_x509_crt_t> certificates;
    for (const QByteArray &der : chain) {
        gnutls_x509_crt_t crt = nullptr;
        if (gnutls_x509_crt_init(&crt) < 0)
            return verdict;
        owned.emplace_back(crt);
        gnutls_datum_t data{reinterpret_cast<unsigned char *>(const_cast<char *>(der.constData())),
                            static_cast<unsigned>(der.size())};
        if (gnutls_x509_crt_import(crt, &data, GNUTLS_X509_FMT_DER) < 0)
            return verdict;
        certificates.push_back(crt);
    }
    // An empty chain, or any certificate that fails to init or import, leaves the outcome at
    // NoCertificate.
    if (certificates.empty())
        return verdict;
    gnutls_x509_crt_t server = certificates.front();
    verdict.subject = commonName(server, false);
    verdict.issuer = commonName(server, true);
    verdict.names = namesOf(server);

    gnutls_x509_trust_list_t list = nullptr;
    if (gnutls_x509_trust_list_init(&list, 0) < 0)
        return verdict;
    const TrustList trust(list);
    // As FreeTDS: "system" is the system's store, anything else a PEM file.
    const int added = caFile.compare(QStringLiteral("system"), Qt::CaseInsensitive) == 0
                          ? gnutls_x509_trust_list_add_system_trust(list, 0, 0)
                          : gnutls_x509_trust_list_add_trust_file(list, caFile.toLocal8Bit().constData(), nullptr,
                                                                  GNUTLS_X509_FMT_PEM, 0, 0);
    // The add functions return the number of certificates added, so zero means the source was read
    // but held none.
    if (added <= 0) {
        verdict.outcome = CertificateVerdict::Outcome::CaFileUnreadable;
        verdict.reason = added < 0 ? QString::fromUtf8(gnutls_strerror(added)) : QStringLiteral("no certificate in it");
        return verdict;
    }
    unsigned status = 0;
    // The call failing, or any status bit being set, counts as not trusted.
    if (gnutls_x509_trust_list_verify_crt(list, certificates.data(), static_cast<unsigned>(certificates.size()), 0,
                                          &status, nullptr)
            < 0
        || status != 0) {
        verdict.outcome = CertificateVerdict::Outcome::NotTrusted;
        verdict.reason = statusText(status);
        return verdict;
    }
    // This runs only after the chain is trusted, so OtherHost always means a trusted certificate
    // for another name; a return of 0 means no match.
    if (checkHostname && gnutls_x509_crt_check_hostname(server, host.toUtf8().constData()) == 0) {
        verdict.outcome = CertificateVerdict::Outcome::OtherHost;
        return verdict;
    }
    verdict.outcome = CertificateVerdict::Outcome::Accepted;
    return verdict;
}

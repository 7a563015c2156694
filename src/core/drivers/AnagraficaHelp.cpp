/*
 * Supplies the driver editor's help page as a fixed HelpTopic: a title and ten Italian paragraphs,
 * built anew on each call because nothing is cached. The text describes behaviour coded elsewhere,
 * so it has to follow that code. The four fields it says Save needs match
 * SchedaConducente::required(). The Trasferte, Ferie and Servizio buttons are the three lists of
 * DriverLists, and the partial-key search and the Excel export are DriverSearch's setups.
 */
#include "AnagraficaHelp.h"

// Each call returns a fresh copy. The order of the strings in the braces is the order of the
// paragraphs on the page. Each QStringLiteral is one paragraph, its adjacent literals joined by
// the compiler into a single string.
HelpTopic anagraficaHelp()
{
    // Several paragraphs mirror the record layout: the limit of three attachments matches the
    // three hidden File and Desc pairs of SchedaConducente, and the PEC address is kept in the
    // record's Fax field. The Sì trasferte and In ferie boxes are the Trasferte and Ferie flags
    // that DriverLists compares exactly with the yes and no texts.
    return HelpTopic {
        QStringLiteral("App Anagrafica Conduttori"),
        {
            QStringLiteral(
                "L'app Anagrafica Conduttori è una rubrica elettronica che consente di registrare i dati personali "
                "dei conducenti dei veicoli del proprio autoparco."),
            QStringLiteral(
                "Per ogni conduttore la scheda raccoglie cognome e nome, patenti di guida, recapito preferenziale, "
                "indirizzo, compensi pattuiti, numeri di telefono di casa, dell'ufficio e del cellulare, indirizzo "
                "PEC ed e-mail, codice fiscale, partita IVA, carta di credito con la sua scadenza e IBAN, oltre ai "
                "dati del veicolo assegnato (tipo, marca, modello, colore, alimentazione e targa), al programma "
                "delle ferie e alle note. Il pulsante Importa copia i dati del veicolo, con l'autista e il suo "
                "telefono, da una scheda dell'archivio Parco Automezzi."),
            QStringLiteral(
                "Per registrare un nuovo conduttore premere il pulsante Nuovo, compilare la scheda e premere Salva. "
                "Per salvare la scheda è necessario indicare almeno il nome del conducente e la marca, il modello e "
                "la targa del veicolo abbinato; gli altri campi possono essere completati in seguito. Per "
                "aggiornare una scheda già in archivio è sufficiente visualizzarla con le frecce o con Trova, "
                "modificarne i dati e premere Salva."),
            QStringLiteral(
                "I pulsanti accanto al codice fiscale, alla partita IVA, alla carta di credito e all'IBAN ne "
                "controllano la correttezza. Il controllo della partita IVA indica anche l'ufficio che l'ha "
                "rilasciata; un codice fiscale composto di sole cifre, come quello di una società, è controllato "
                "come partita IVA."),
            QStringLiteral(
                "Il pulsante accanto all'indirizzo e-mail apre il programma di posta elettronica predefinito con un "
                "nuovo messaggio indirizzato al conduttore."),
            QStringLiteral(
                "La casella Sì trasferte indica che il conduttore è disposto ad effettuare lunghe trasferte: "
                "l'elenco dei conduttori disponibili per trasferte si apre con il pulsante Trasferte della barra "
                "degli strumenti."),
            QStringLiteral(
                "Con il pulsante Allega file si possono collegare alla scheda fino a tre file per conduttore (ad "
                "esempio la copia della patente o del contratto), ciascuno con una descrizione. I file sono copiati "
                "nella cartella Documenti_Allegati del programma e si aprono dalla stessa finestra; i nomi e le "
                "descrizioni sono registrati con il successivo salvataggio della scheda."),
            QStringLiteral(
                "Il pulsante Trova cerca le schede in archivio con chiavi parziali: è sufficiente digitare una "
                "parte del nome, della città, della targa o di un altro dato in una o più caselle. Nell'elenco dei "
                "risultati un doppio clic su una voce richiama la scheda."),
            QStringLiteral(
                "Si consiglia di tenere aggiornati la casella In ferie e il programma delle ferie: i pulsanti Ferie "
                "e Servizio elencano i conduttori attualmente in ferie e quelli in servizio, e un doppio clic su "
                "una voce richiama la scheda."),
            QStringLiteral(
                "Il pulsante Stampa stampa la scheda visualizzata, anche se non ancora salvata, e Anteprima ne "
                "mostra l'anteprima di stampa; il pulsante Esporta esporta tutte le schede in archivio in un file "
                "di Microsoft Excel."),
        },
    };
}

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>HtmlCodeEditor</name>
    <message>
        <source>Size:</source>
        <comment>Label8</comment>
        <translation>Taille:</translation>
    </message>
    <message>
        <source>Video name:</source>
        <comment>Label9</comment>
        <translation>Nom vidéo:</translation>
    </message>
    <message>
        <source>Player name:</source>
        <comment>Label10</comment>
        <translation>Nom lecteur:</translation>
    </message>
    <message>
        <source>Title:</source>
        <comment>Label11</comment>
        <translation>Titre:</translation>
    </message>
    <message>
        <source>Copy To Clipboard</source>
        <comment>Panel1</comment>
        <translation>Copier dans PressPapier</translation>
    </message>
    <message>
        <source>HTML5</source>
        <comment>RadioButton3</comment>
        <translation>HTML5</translation>
    </message>
    <message>
        <source>Poster:</source>
        <comment>Label13</comment>
        <translation>Affiche:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File</source>
        <comment>File1</comment>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Open...</source>
        <comment>Open1</comment>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <comment>Save1</comment>
        <translation>Enregister Sous...</translation>
    </message>
    <message>
        <source>Exit</source>
        <comment>Exit2</comment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>FLV Player</source>
        <comment>Player</comment>
        <translation>Lecteur FLV</translation>
    </message>
    <message>
        <source>Player 1</source>
        <comment>Player1</comment>
        <translation>Lecteur 1</translation>
    </message>
    <message>
        <source>Player 2</source>
        <comment>Player2</comment>
        <translation>Lecteur 2</translation>
    </message>
    <message>
        <source>HTML Code</source>
        <comment>HTMLCode1</comment>
        <translation>Code HTML</translation>
    </message>
    <message>
        <source>HTML Page</source>
        <comment>HTMLPage1</comment>
        <translation>Page HTML</translation>
    </message>
    <message>
        <source>For Player 1</source>
        <comment>ForPlayer1</comment>
        <translation>Pour le Lecteur 1</translation>
    </message>
    <message>
        <source>For Player 2</source>
        <comment>ForPlayer2</comment>
        <translation>Pour le Lecteur 2</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Language1</comment>
        <translation>Langage</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>Help1</comment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>HomePage1</comment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>FFmpeg Options</source>
        <comment>FFmpegOptions1</comment>
        <translation>Options de FFmpeg</translation>
    </message>
    <message>
        <source>FFmpeg Documentation</source>
        <comment>FFmpegDocumentation1</comment>
        <translation>Documentation de FFmpeg</translation>
    </message>
    <message>
        <source>About %1...</source>
        <comment>AboutVexoVOVOzezeze1</comment>
        <extracomment>%1 is the program&apos;s name and version.</extracomment>
        <translation> A propos de %1...</translation>
    </message>
    <message>
        <source>Imput video :</source>
        <comment>Label1</comment>
        <translation>Vidéo à convertir :</translation>
    </message>
    <message>
        <source>Output video :</source>
        <comment>Label2</comment>
        <translation>Enregistrer la vidéo sous :</translation>
    </message>
    <message>
        <source>Encode Now !</source>
        <comment>Label3</comment>
        <translation>Encoder Maintenant !</translation>
    </message>
    <message>
        <source>Browse</source>
        <comment>Button1</comment>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Browse</source>
        <comment>Button2</comment>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Enable Video</source>
        <comment>LabelEnableVideo</comment>
        <translation>Activer la Vidéo</translation>
    </message>
    <message>
        <source>High Quality</source>
        <comment>CheckBoxHQ</comment>
        <translation>Haute Qualité</translation>
    </message>
    <message>
        <source>Same Quality</source>
        <comment>CheckBoxSQ</comment>
        <translation>Qualité égale</translation>
    </message>
    <message>
        <source>Video Size :</source>
        <comment>StaticText1</comment>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Video Framerate :</source>
        <comment>StaticText2</comment>
        <translation>Image/seconde :</translation>
    </message>
    <message>
        <source>Video Bitrate :</source>
        <comment>StaticText3</comment>
        <translation>Bitrate :</translation>
    </message>
    <message>
        <source>Start Offset :</source>
        <comment>StaticText8</comment>
        <translation>Début :</translation>
    </message>
    <message>
        <source>Duration :</source>
        <comment>StaticText9</comment>
        <translation>Fin :</translation>
    </message>
    <message>
        <source>Padding</source>
        <comment>StaticText17</comment>
        <translation>Bande</translation>
    </message>
    <message>
        <source>Crop</source>
        <comment>StaticText18</comment>
        <translation>Redimension</translation>
    </message>
    <message>
        <source>Enable Audio</source>
        <comment>LabelEnableAudio</comment>
        <translation>Activer le Son</translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <comment>StaticText4</comment>
        <translation>Bitrate :</translation>
    </message>
    <message>
        <source>Audio Sampling :</source>
        <comment>StaticText5</comment>
        <translation>Echantillonnage :</translation>
    </message>
    <message>
        <source>Audio Channel :</source>
        <comment>StaticText6</comment>
        <translation>Piste :</translation>
    </message>
    <message>
        <source>Add Options</source>
        <comment>CheckBoxAdd</comment>
        <translation>Ajouter Options</translation>
    </message>
    <message>
        <source>Edit Command Line</source>
        <comment>CheckBoxEdit</comment>
        <translation>Editer ligne de commande</translation>
    </message>
    <message>
        <source>Show Options</source>
        <comment>ButtonOption</comment>
        <translation>Voir Options</translation>
    </message>
    <message>
        <source>Help</source>
        <comment>ButtonHelp</comment>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Show</source>
        <comment>ButtonShow</comment>
        <translation>Voir</translation>
    </message>
    <message>
        <source>Refresh</source>
        <comment>ButtonRefresh</comment>
        <translation>Rafraichir</translation>
    </message>
    <message>
        <source>Please Wait, encoding...</source>
        <comment>Label5</comment>
        <translation>Encodage en cours, Veuillez patienter...</translation>
    </message>
    <message>
        <source>For HTML5 (MP4, WebM)</source>
        <comment>ForHTML5</comment>
        <translation>Pour HTML5 (MP4, WebM)</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Please select Imput video first</source>
        <comment>JobNoInput</comment>
        <translation>Veuillez selectionner la vidéo à convertir</translation>
    </message>
    <message>
        <source>Please select Output video first</source>
        <comment>JobNoOutput</comment>
        <translation>Veuillez selectionner la vidéo de destination</translation>
    </message>
    <message>
        <source>Imput and Output video can&apos;t be the same..
<byte value="xd"/>Please choose a different Output name.</source>
        <comment>JobSameFile</comment>
        <translation>La video source et de destination ne peuvent pas etre identique..
<byte value="xd"/>Veuillez changer le nom de la vidéo de destination.</translation>
    </message>
    <message>
        <source>You must Enable at least the Video or the Audio</source>
        <comment>JobNothingEnabled</comment>
        <translation>Vous devez Activer au moins la Vidéo ou le Son</translation>
    </message>
    <message>
        <source>Error! Something must be wrong :(</source>
        <comment>JobError</comment>
        <translation>Erreur! Quelque chose n&apos;a pas marché :(</translation>
    </message>
    <message>
        <source>Encoding Finished !</source>
        <comment>JobFinished</comment>
        <translation>Encodage Terminé !</translation>
    </message>
    <message>
        <source>  %1 left</source>
        <comment>ProgressTimeLeft</comment>
        <extracomment>%1: minutes:seconds.</extracomment>
        <translation>  reste %1</translation>
    </message>
    <message>
        <source>New File : %1  Size : %2
<byte value="xd"/>Click here to Play :)</source>
        <comment>ResultLine</comment>
        <extracomment>%1: the short file name, %2: its size.</extracomment>
        <translation>Nouveau Fichier : %1  Taille : %2
<byte value="xd"/>Cliquer ici pour Lancer :)</translation>
    </message>
    <message>
        <source>Output Video :</source>
        <comment>OutputHeadingVideo</comment>
        <translation>Enregistrer la vidéo sous :</translation>
    </message>
    <message>
        <source>Output Audio :</source>
        <comment>OutputHeadingAudio</comment>
        <translation>Sortie Audio :</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder in %1: %2</source>
        <comment>TempFolderFailed</comment>
        <extracomment>%1: the folder, %2: the reason.</extracomment>
        <translation>Impossible de créer un dossier temporaire dans %1 : %2</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; (%2) is missing from this build.</source>
        <comment>ItemMissing</comment>
        <extracomment>%1: the item&apos;s name, %2: its kind.</extracomment>
        <translation>L&apos;élément « %1 » (%2) manque à ce programme.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <comment>CannotWriteFile</comment>
        <extracomment>%1: the file, %2: the reason.</extracomment>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>The file %1 does not exist</source>
        <comment>FileMissing</comment>
        <extracomment>%1: the file; the system&apos;s reason, when there is one, follows in brackets.</extracomment>
        <translation>Le fichier %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>%1 is not a regular file: it cannot be read</source>
        <comment>FileNotRegular</comment>
        <translation>%1 n&apos;est pas un fichier ordinaire : il ne peut pas être lu</translation>
    </message>
    <message>
        <source>The file %1 is too large (at most %2 KiB)</source>
        <comment>FileTooLarge</comment>
        <extracomment>%2: the largest size taken, in kibibytes.</extracomment>
        <translation>Le fichier %1 est trop grand (%2 Kio au plus)</translation>
    </message>
    <message>
        <source>The file %1 is not a text file</source>
        <comment>FileNotText</comment>
        <translation>Le fichier %1 n&apos;est pas un fichier texte</translation>
    </message>
    <message>
        <source>No settings found in %1: nothing was changed</source>
        <comment>OptionFileNoSettings</comment>
        <translation>Aucun réglage trouvé dans %1 : rien n&apos;a été changé</translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <comment>FileUnreadable</comment>
        <translation>Impossible de lire %1</translation>
    </message>
    <message>
        <source>Unable to write to %1: the file is read-only</source>
        <comment>FileReadOnly</comment>
        <translation>Impossible d&apos;écrire dans %1 : le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <comment>FileUnwritable</comment>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid number</source>
        <comment>InvalidNumber</comment>
        <translation>« %1 » n&apos;est pas un nombre valide</translation>
    </message>
    <message>
        <source>Select destination folder...</source>
        <comment>ChooseFolderPrompt</comment>
        <translation>Choisissez le dossier de destination...</translation>
    </message>
    <message>
        <source>Player extracted to %1</source>
        <comment>PlayerExtracted</comment>
        <extracomment>%1: the folder, with its final &quot;/&quot;.</extracomment>
        <translation>Lecteur extrait sous %1</translation>
    </message>
    <message>
        <source>HTML Page extracted to %1</source>
        <comment>PageExtracted</comment>
        <translation>Page HTML extraite sous %1</translation>
    </message>
    <message>
        <source>Type an answer and press Enter</source>
        <comment>ConsoleInputHint</comment>
        <translation>Tapez une réponse puis appuyez sur Entrée</translation>
    </message>
    <message>
        <source>
[stopped]
</source>
        <comment>ConsoleStopped</comment>
        <translation>
[arrêté]
</translation>
    </message>
    <message>
        <source>
[exited with status %1]
</source>
        <comment>ConsoleExited</comment>
        <extracomment>%1: the exit status.</extracomment>
        <translation>
[terminé avec le code %1]
</translation>
    </message>
    <message>
        <source>Could not start %1: %2
</source>
        <comment>ConsoleCouldNotStart</comment>
        <extracomment>%1: the program, %2: the reason.</extracomment>
        <translation>Impossible de lancer %1 : %2
</translation>
    </message>
    <message>
        <source>Pad colour</source>
        <comment>PadColourTitle</comment>
        <translation>Couleur des bandes</translation>
    </message>
    <message>
        <source>None</source>
        <comment>PadColourNone</comment>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <comment>ReplaceExistingFile</comment>
        <translation>%1 existe déjà.
Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <comment>ReasonNoSuchFile</comment>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <comment>ReasonPermissionDenied</comment>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <comment>ReasonNotPermitted</comment>
        <translation>Opération non permise</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <comment>ReasonNoSpace</comment>
        <translation>Plus d&apos;espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <comment>ReasonQuota</comment>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <comment>ReasonReadOnly</comment>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <comment>ReasonIsFolder</comment>
        <translation>C&apos;est un dossier</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <comment>ReasonNotFolder</comment>
        <translation>Ce n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>File name too long</source>
        <comment>ReasonNameTooLong</comment>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>File too large</source>
        <comment>ReasonFileTooLarge</comment>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <comment>ReasonInputOutput</comment>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <comment>ReasonLinkLoop</comment>
        <translation>Trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>File exists</source>
        <comment>ReasonExists</comment>
        <translation>Le fichier existe déjà</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <comment>ReasonBusy</comment>
        <translation>Fichier ou périphérique occupé</translation>
    </message>
    <message>
        <source>Usage:
  vexo [FILE]
      opens the window with FILE in the input field
  vexo --convert [OPTIONS] FILE...
      converts each FILE, several at once; no window

Options of --convert, applied in the order given to the window&apos;s start
settings:
  --preset NAME         one of the presets below, by its name
                        (&quot;Youtube HQ Audio&quot; quoted)
  --options FILE.ini    an option file, read as the window&apos;s Open does
  --output-dir DIR      where the outputs go (default: the home folder, as
                        the window derives them)
  --overwrite           replace existing outputs (default: keep them, and
                        report the file as skipped)
  --jobs N              convert N files at once, 1 to %3 (default: one per
                        processor core, %2 here)
  --quiet               print problems only
  --verbose             print the command lines and the tools&apos; output too
  --help                print this help
  --version             print the version

Exit codes: 0 every file converted, 1 a file failed or was skipped,
2 usage error, 130 or 143 stopped by Ctrl-C or SIGTERM.

Presets: %1
</source>
        <comment>BatchUsage</comment>
        <extracomment>%1 the presets&apos; names, %2 the default count of files at once, %3 the largest.</extracomment>
        <translation>Utilisation :
  vexo [FICHIER]
      ouvre la fenêtre, FICHIER dans le champ de la vidéo à convertir
  vexo --convert [OPTIONS] FICHIER...
      convertit chaque FICHIER, plusieurs à la fois, sans fenêtre

Options de --convert, appliquées dans l&apos;ordre donné aux réglages de départ
de la fenêtre :
  --preset NOM          un des préréglages ci-dessous, par son nom
                        (&quot;Youtube HQ Audio&quot; entre guillemets)
  --options FICHIER.ini un fichier d&apos;options, lu comme le fait la fenêtre
  --output-dir DOSSIER  où vont les vidéos converties (par défaut : le
                        dossier personnel, comme dans la fenêtre)
  --overwrite           remplace les fichiers existants (par défaut : ils
                        sont gardés et le fichier est ignoré)
  --jobs N              convertit N fichiers à la fois, de 1 à %3 (par
                        défaut : un par cœur de processeur, %2 ici)
  --quiet               n&apos;affiche que les problèmes
  --verbose             affiche aussi les lignes de commande et la sortie
                        des outils
  --help                affiche cette aide
  --version             affiche la version

Codes de sortie : 0 tout est converti, 1 un fichier a échoué ou a été
ignoré, 2 erreur d&apos;utilisation, 130 ou 143 arrêté par Ctrl-C ou SIGTERM.

Préréglages : %1
</translation>
    </message>
    <message>
        <source>Try &apos;vexo --help&apos;.</source>
        <comment>BatchTryHelp</comment>
        <translation>Essayez « vexo --help ».</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <comment>BatchUnknownOption</comment>
        <extracomment>%1 the option.</extracomment>
        <translation>option inconnue : %1</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <comment>BatchMissingValue</comment>
        <extracomment>%1 the option.</extracomment>
        <translation>l&apos;option %1 attend une valeur</translation>
    </message>
    <message>
        <source>option %1 goes only with --convert</source>
        <comment>BatchConvertOnly</comment>
        <extracomment>%1 the option, given without --convert.</extracomment>
        <translation>l&apos;option %1 ne va qu&apos;avec --convert</translation>
    </message>
    <message>
        <source>unknown preset: %1 (%2)</source>
        <comment>BatchUnknownPreset</comment>
        <extracomment>%1 the name, %2 the presets&apos; names.</extracomment>
        <translation>préréglage inconnu : %1 (%2)</translation>
    </message>
    <message>
        <source>option --jobs takes a number from 1 to %1, not &apos;%2&apos;</source>
        <comment>BatchBadJobs</comment>
        <extracomment>%1 the largest count, %2 the value given.</extracomment>
        <translation>l&apos;option --jobs attend un nombre de 1 à %1, pas « %2 »</translation>
    </message>
    <message>
        <source>no files to convert</source>
        <comment>BatchNoFiles</comment>
        <translation>aucun fichier à convertir</translation>
    </message>
    <message>
        <source>cannot read the option file %1 (%2)</source>
        <comment>BatchUnreadableOptionFile</comment>
        <extracomment>%1 the file, %2 why.</extracomment>
        <translation>fichier d&apos;options illisible : %1 (%2)</translation>
    </message>
    <message>
        <source>option file %1: %2</source>
        <comment>BatchBadColour</comment>
        <extracomment>%1 the file, %2 the loader&apos;s message.</extracomment>
        <translation>fichier d&apos;options %1 : %2</translation>
    </message>
    <message>
        <source>the output folder does not exist: %1</source>
        <comment>BatchNoOutputFolder</comment>
        <extracomment>%1 the folder.</extracomment>
        <translation>le dossier de destination n&apos;existe pas : %1</translation>
    </message>
    <message>
        <source>the output folder is not a folder: %1</source>
        <comment>BatchOutputNotFolder</comment>
        <extracomment>%1 the name given as the output folder.</extracomment>
        <translation>le dossier de destination n&apos;est pas un dossier : %1</translation>
    </message>
    <message>
        <source>cannot open %1: its name is not UTF-8 text; rename the file to use it</source>
        <comment>NameNotUtf8</comment>
        <extracomment>%1 the name, its undecodable bytes shown as replacement characters.</extracomment>
        <translation>impossible d&apos;ouvrir %1 : son nom n&apos;est pas du texte UTF-8 ; renommez le fichier pour l&apos;utiliser</translation>
    </message>
    <message>
        <source>%1 failed (exit status %2)</source>
        <comment>JobToolFailed</comment>
        <extracomment>%1 the tool (ffmpeg, tagstamp), %2 its exit status.</extracomment>
        <translation>%1 a échoué (code de sortie %2)</translation>
    </message>
    <message>
        <source>%1 failed (exit status %2): %3</source>
        <comment>JobToolFailedBecause</comment>
        <extracomment>%1 the tool, %2 its exit status, %3 the first error line it wrote.</extracomment>
        <translation>%1 a échoué (code de sortie %2) : %3</translation>
    </message>
    <message>
        <source>%1 was ended by a signal</source>
        <comment>JobToolKilled</comment>
        <extracomment>%1 the tool.</extracomment>
        <translation>%1 a été arrêté par un signal</translation>
    </message>
    <message>
        <source>%1 was ended by a signal: %2</source>
        <comment>JobToolKilledBecause</comment>
        <extracomment>%1 the tool, %2 the first error line it wrote.</extracomment>
        <translation>%1 a été arrêté par un signal : %2</translation>
    </message>
    <message>
        <source>the output is shorter than expected: %1 s of %2 s</source>
        <comment>JobShortened</comment>
        <extracomment>%1 seconds written, %2 seconds expected.</extracomment>
        <translation>la sortie est plus courte que prévu : %1 s sur %2 s</translation>
    </message>
    <message>
        <source>converted, but the metadata could not be added</source>
        <comment>JobMetaDataNotAdded</comment>
        <translation>converti, mais les métadonnées n&apos;ont pas pu être ajoutées</translation>
    </message>
    <message>
        <source>%1 and %2 would both be converted to %3</source>
        <comment>BatchCollision</comment>
        <extracomment>%1 first input, %2 second input, %3 the output.</extracomment>
        <translation>%1 et %2 seraient tous deux convertis en %3</translation>
    </message>
    <message>
        <source>%1 would be converted to %2, which is also a file to convert</source>
        <comment>BatchOutputIsInput</comment>
        <extracomment>%1 the input, %2 the output that is another input.</extracomment>
        <translation>%1 serait converti en %2, qui est aussi un fichier à convertir</translation>
    </message>
    <message>
        <source>converted: %1 (%2)</source>
        <comment>BatchConverted</comment>
        <extracomment>%1 the output, %2 its size.</extracomment>
        <translation>converti : %1 (%2)</translation>
    </message>
    <message>
        <source>skipped: %1 already exists (--overwrite replaces it)</source>
        <comment>BatchSkipped</comment>
        <extracomment>%1 the output that exists.</extracomment>
        <translation>ignoré : %1 existe déjà (--overwrite le remplace)</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <comment>BatchFailed</comment>
        <extracomment>%1 why.</extracomment>
        <translation>échec : %1</translation>
    </message>
    <message>
        <source>no such file</source>
        <comment>BatchNoSuchFile</comment>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <comment>BatchIsFolder</comment>
        <translation>c&apos;est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>stopped, not converted</source>
        <comment>BatchStopped</comment>
        <translation>arrêté, non converti</translation>
    </message>
    <message>
        <source>not done</source>
        <comment>BatchNotDone</comment>
        <translation>non traité</translation>
    </message>
    <message>
        <source>Converted: %1   Skipped: %2   Failed: %3</source>
        <comment>BatchSummary</comment>
        <extracomment>%1 converted, %2 skipped, %3 failed.</extracomment>
        <translation>Convertis : %1   Ignorés : %2   Echecs : %3</translation>
    </message>
    <message>
        <source>   Not done: %1</source>
        <comment>BatchSummaryNotDone</comment>
        <extracomment>%1 files not done, appended to the summary.</extracomment>
        <translation>   Non traités : %1</translation>
    </message>
    <message>
        <source>   Total time: %1</source>
        <comment>BatchTotalTime</comment>
        <extracomment>%1 m:ss, ends the summary.</extracomment>
        <translation>   Durée totale : %1</translation>
    </message>
    <message>
        <source>Browse for the input video</source>
        <comment>AccessBrowseInput</comment>
        <translation>Parcourir : vidéo à convertir</translation>
    </message>
    <message>
        <source>Browse for the output file</source>
        <comment>AccessBrowseOutput</comment>
        <translation>Parcourir : fichier de sortie</translation>
    </message>
    <message>
        <source>Save the settings to an option file</source>
        <comment>AccessSaveOptions</comment>
        <translation>Enregistrer les réglages dans un fichier d&apos;options</translation>
    </message>
    <message>
        <source>Load an option file</source>
        <comment>AccessOpenOptions</comment>
        <translation>Charger un fichier d&apos;options</translation>
    </message>
    <message>
        <source>Padding colour</source>
        <comment>AccessPadColour</comment>
        <translation>Couleur des bandes</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>AccessPartOf</comment>
        <extracomment>%1: the box&apos;s heading (Padding, Crop), %2: its side.</extracomment>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>top</source>
        <comment>AccessTop</comment>
        <translation>haut</translation>
    </message>
    <message>
        <source>left</source>
        <comment>AccessLeft</comment>
        <translation>gauche</translation>
    </message>
    <message>
        <source>right</source>
        <comment>AccessRight</comment>
        <translation>droite</translation>
    </message>
    <message>
        <source>bottom</source>
        <comment>AccessBottom</comment>
        <translation>bas</translation>
    </message>
    <message>
        <source>Options to add</source>
        <comment>AccessAddedOptions</comment>
        <translation>Options à ajouter</translation>
    </message>
    <message>
        <source>Command line</source>
        <comment>AccessCommandLine</comment>
        <translation>Ligne de commande</translation>
    </message>
    <message>
        <source>Encoding finished: %1</source>
        <comment>NotifyJobDone</comment>
        <extracomment>%1: the output file&apos;s name.</extracomment>
        <translation>Encodage terminé : %1</translation>
    </message>
    <message>
        <source>Encoding failed: %1</source>
        <comment>NotifyJobFailed</comment>
        <extracomment>%1: the input file&apos;s name.</extracomment>
        <translation>Échec de l&apos;encodage : %1</translation>
    </message>
    <message>
        <source>%1 of %2 files converted</source>
        <comment>NotifyBatchDone</comment>
        <extracomment>%1: files converted, %2: files given.</extracomment>
        <translation>%1 fichiers sur %2 convertis</translation>
    </message>
    <message>
        <source>%1 files were chosen.
Convert all of them with the current settings, or take only the last one?</source>
        <comment>SeveralFilesQuestion</comment>
        <extracomment>%1: how many files.</extracomment>
        <translation>%1 fichiers ont été choisis.
Les convertir tous avec les réglages actuels, ou ne prendre que le dernier ?</translation>
    </message>
    <message>
        <source>Convert all, each beside its video</source>
        <comment>SeveralFilesBeside</comment>
        <translation>Tout convertir, chacun à côté de sa vidéo</translation>
    </message>
    <message>
        <source>Convert all into a folder...</source>
        <comment>SeveralFilesFolder</comment>
        <translation>Tout convertir dans un dossier...</translation>
    </message>
    <message>
        <source>Only the last</source>
        <comment>SeveralFilesLast</comment>
        <translation>Seulement le dernier</translation>
    </message>
    <message>
        <source>Not converted:</source>
        <comment>BatchWindowNotDone</comment>
        <translation>Non convertis :</translation>
    </message>
    <message>
        <source>%1 of the converted files already exist:
%2
Replace them?</source>
        <comment>SeveralFilesReplace</comment>
        <extracomment>%1: how many, %2: their names, one a line.</extracomment>
        <translation>%1 des fichiers convertis existent déjà :
%2
Les remplacer ?</translation>
    </message>
    <message>
        <source>skipped: %1 already exists</source>
        <comment>BatchSkippedExists</comment>
        <extracomment>%1 the output that exists and is kept.</extracomment>
        <translation>ignoré : %1 existe déjà</translation>
    </message>
    <message>
        <source>Browsers no longer play FLV video.
Convert the video with the type &quot;h264&quot; (or the preset &quot;HTML5 MP4 720p&quot;), then write the HTML5 page.</source>
        <comment>WebPageFlv</comment>
        <translation>Les navigateurs ne lisent plus la vidéo FLV.
Convertissez la vidéo avec le type « h264 » (ou le préréglage « HTML5 MP4 720p »), puis écrivez la page HTML5.</translation>
    </message>
    <message>
        <source>Browsers cannot play %1.
Convert the video with the type &quot;h264&quot; or &quot;vp9&quot;, then write the HTML5 page.</source>
        <comment>WebPageOtherType</comment>
        <extracomment>%1 the video&apos;s file name.</extracomment>
        <translation>Les navigateurs ne lisent pas %1.
Convertissez la vidéo avec le type « h264 » ou « vp9 », puis écrivez la page HTML5.</translation>
    </message>
    <message>
        <source>%1 holds no picture to show.</source>
        <comment>WebPageNoPicture</comment>
        <extracomment>%1 the video.</extracomment>
        <translation>%1 ne contient aucune image à montrer.</translation>
    </message>
    <message>
        <source>The engine could not take the poster frame from %1.</source>
        <comment>WebPageNoPoster</comment>
        <extracomment>%1 the video.</extracomment>
        <translation>Le moteur n&apos;a pas pu prendre l&apos;image d&apos;affiche de %1.</translation>
    </message>
    <message>
        <source>ffprobe was not found: install the Debian package &quot;ffmpeg&quot;.</source>
        <comment>WebPageNoProber</comment>
        <translation>ffprobe est introuvable : installez le paquet Debian « ffmpeg ».</translation>
    </message>
</context>
</TS>

; nsis-anchor.nsi: the NSIS script of the bench's peer installers. Defines passed by bench/run:
;   PAYLOAD     directory whose contents are installed (File /r)
;   OUTFILE     output .exe
;   COMPRESSOR  e.g. "zlib", "bzip2", "/SOLID lzma"; "none" = SetCompress off (stored)
;   TARGET      x86-unicode (default) or amd64-unicode
;   EMPTY       if defined, install nothing (measures process start-up)
!ifndef TARGET
  !define TARGET x86-unicode
!endif
Unicode true
Target ${TARGET}
!if "${COMPRESSOR}" == "none"
  SetCompress off
!else
  SetCompressor ${COMPRESSOR}
!endif
Name "Payload Bench"
OutFile "${OUTFILE}"
InstallDir "$TEMP\payload-bench"
RequestExecutionLevel user
SilentInstall silent
ShowInstDetails nevershow
Section "Payload"
  SetOutPath "$INSTDIR"
!ifndef EMPTY
  File /r "${PAYLOAD}\*.*"
!endif
SectionEnd

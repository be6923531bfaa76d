# kxroute export, then kxroute dump on its destination: dump must read back
# every file the export wrote, and the tool's exit codes must hold.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/sounds ${WORK}/dest)
file(COPY_FILE ${AUDIO}/cbr-mono.mp3 ${WORK}/sounds/a.mp3)
file(COPY_FILE ${AUDIO}/id3v2-tagged.mp3 ${WORK}/sounds/b.mp3)
file(WRITE ${WORK}/project.kxrtp "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<Project Version=\"KXRouteProjectFile 1.0\">
  <Route><Name>Центр</Name><Type>2</Type><NumRoute>7</NumRoute><RouteControl>1</RouteControl>
    <SharedFiles><Files><File><FileName>${WORK}/sounds/b.mp3</FileName><SharedFileType>1</SharedFileType><SharedFileIdx>255</SharedFileIdx></File></Files></SharedFiles>
    <StationsForward>
      <Station><Name>Вокзал</Name><StationType>0</StationType>
        <Coordinate><Latitude>5512345</Latitude><Longitude>3700500</Longitude><Radius>50</Radius><Azimut>90</Azimut><DeltaAzimut>10</DeltaAzimut></Coordinate>
        <Files><File><FileName>${WORK}/sounds/a.mp3</FileName><DelayStart>2</DelayStart><DelayLen>1500</DelayLen></File></Files></Station>
      <Station><Name>Рынок</Name><StationType>1</StationType></Station>
    </StationsForward>
    <StationsReverse>
      <Station><Name>Парк</Name><Files><File><FileName>${WORK}/sounds/a.mp3</FileName><PlayOn>1</PlayOn><InNum>2</InNum></File></Files></Station>
    </StationsReverse>
  </Route>
  <Route><Name>Второй</Name><NumRoute>12а</NumRoute></Route>
</Project>
")

function(run expected_code)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${ARGN}: exit ${code}, expected ${expected_code}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(0 ${KXROUTE} scan ${WORK}/project.kxrtp)
if(NOT out MATCHES "Маршрутов: 2\nОбъявлений: 3\nФайлов: 3\n")
  message(FATAL_ERROR "unexpected scan output:\n${out}")
endif()

run(0 ${KXROUTE} export ${WORK}/project.kxrtp ${WORK}/dest)
run(0 ${KXROUTE} dump ${WORK}/dest)
set(expected_lines
  "rtlist.kxrt: 2 routes"
  "route 0: label \"  7 Центр\", list rt000D.kxrt"
  "route 1: label \" 12аВторой\", list rt001D.kxrt"
  "rt000f.kxrt: route \"Центр\", type 2, control 1, shared 1, stations 2"
  "  shared 0: rt000fl\\sfile000.mp3, delay 0, flags 0x0F00 (PlayOn 0, DelayStart 0, InNum 0, InState 0, SharedFileIdx 7, SharedFileType 1)"
  "  station 0: \"Вокзал\", flags 0x00000000 (StationType 0), latitude 5512345, longitude 3700500, radius 50, azimuth 90, capture angle 10, files 1"
  "    file 0: rt000fl\\afile001.mp3, delay 1500, flags 0x0008 (PlayOn 0, DelayStart 2, InNum 0, InState 0)"
  "  station 1: \"Рынок\", flags 0x00000001 (StationType 1), latitude -1, longitude -1, radius -1, azimuth -1, capture angle -1, files 0"
  "rt000r.kxrt: route \"Центр\", type 2, control 1, shared 1, stations 1"
  "    file 0: rt000fl\\afile001.mp3, delay 0, flags 0x0021 (PlayOn 1, DelayStart 0, InNum 2, InState 0)"
  "rt001f.kxrt: route \"Второй\", type 1, control 0, shared 0, stations 0"
  "rt001r.kxrt: route \"Второй\", type 1, control 0, shared 0, stations 0")
foreach(line IN LISTS expected_lines)
  string(FIND "${out}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "dump lacks the line\n${line}\nin\n${out}")
  endif()
endforeach()
if(out MATCHES "copy missing")
  message(FATAL_ERROR "dump misses a copy:\n${out}")
endif()

# Failures and wrong usage.
run(2 ${KXROUTE} export ${WORK}/project.kxrtp)
run(2 ${KXROUTE} dump)
run(1 ${KXROUTE} scan ${WORK}/none.kxrtp)
if(NOT err MATCHES "Файл проекта не найден")
  message(FATAL_ERROR "no not-found message: ${err}")
endif()
file(WRITE ${WORK}/broken.kxrtp "<Project><Route>")
run(1 ${KXROUTE} export ${WORK}/broken.kxrtp ${WORK}/dest)
if(NOT err MATCHES "Ошибка при загрузке файла проекта.")
  message(FATAL_ERROR "no load-failure message: ${err}")
endif()
run(1 ${KXROUTE} export ${WORK}/project.kxrtp ${WORK}/no/such/folder)
if(NOT out MATCHES "${WORK}/no/such/folder: Не удалось создать файл в каталоге назначения.")
  message(FATAL_ERROR "no create-failure message: ${out}${err}")
endif()
file(WRITE ${WORK}/dest/rt001r.kxrt "\x05")
run(1 ${KXROUTE} dump ${WORK}/dest)
# A file that is not sound blocks the export as a missing one does; a
# damaged one is only listed.
file(COPY_FILE ${AUDIO}/cut-mid-frame.mp3 ${WORK}/sounds/b.mp3)
run(0 ${KXROUTE} scan ${WORK}/project.kxrtp)
if(NOT out MATCHES "Файл MP3 повреждён: ${WORK}/sounds/b.mp3: последний кадр обрезан на 0,76 с \\(маршрут 7, общие объявления\\)")
  message(FATAL_ERROR "no damage line: ${out}${err}")
endif()
file(COPY_FILE ${AUDIO}/kml-renamed.mp3 ${WORK}/sounds/a.mp3)
run(1 ${KXROUTE} export ${WORK}/project.kxrtp ${WORK}/dest)
if(NOT err MATCHES "Файл не является файлом MP3: ${WORK}/sounds/a.mp3 \\(маршрут 7, остановка «Вокзал»\\)")
  message(FATAL_ERROR "no not-sound line: ${err}")
endif()
file(REMOVE_RECURSE ${WORK})

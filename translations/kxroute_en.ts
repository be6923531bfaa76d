<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>kx::AnnouncementListModel</name>
    <message>
        <location filename="../src/ui/RouteListModels.cpp" line="212"/>
        <source>Объявление</source>
        <translation>Announcement</translation>
    </message>
    <message>
        <location filename="../src/ui/RouteListModels.cpp" line="214"/>
        <source>Воспроизводить</source>
        <translation>Play</translation>
    </message>
    <message>
        <location filename="../src/ui/RouteListModels.cpp" line="216"/>
        <source>Длительность</source>
        <translation>Length</translation>
    </message>
</context>
<context>
    <name>kx::AnnouncementSounds</name>
    <message>
        <location filename="../src/ui/AnnouncementSounds.cpp" line="63"/>
        <source>%1,%2 с</source>
        <translation>%1.%2 s</translation>
    </message>
</context>
<context>
    <name>kx::AnnouncementsPane</name>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="35"/>
        <source>Добавить файл</source>
        <translation>Add file</translation>
    </message>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="36"/>
        <source>Удалить файл</source>
        <translation>Delete file</translation>
    </message>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="37"/>
        <source>Переместить вверх</source>
        <translation>Move up</translation>
    </message>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="38"/>
        <source>Переместить вниз</source>
        <translation>Move down</translation>
    </message>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="121"/>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="121"/>
        <source>Прослушать</source>
        <translation>Play</translation>
    </message>
    <message>
        <location filename="../src/ui/AnnouncementsPane.cpp" line="124"/>
        <source> (Пробел)</source>
        <translation> (Space)</translation>
    </message>
</context>
<context>
    <name>kx::AudioPlayer</name>
    <message>
        <location filename="../src/ui/AudioPlayer.cpp" line="270"/>
        <source>Нет устройства вывода звука</source>
        <translation>No sound output device</translation>
    </message>
</context>
<context>
    <name>kx::Core</name>
    <message>
        <location filename="../src/export/ProjectScan.cpp" line="109"/>
        <source>остановка «%1»</source>
        <translation>stop «%1»</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="12"/>
        <source>Маршрут %1</source>
        <translation>Route %1</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="13"/>
        <source>Маршрут %1, остановка «%2»</source>
        <translation>Route %1, stop «%2»</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="15"/>
        <source>Маршрут %1, остановка «%2», объявление «%3»</source>
        <translation>Route %1, stop «%2», announcement «%3»</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="17"/>
        <source>Маршрут %1, общее объявление «%2»</source>
        <translation>Route %1, shared announcement «%2»</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="19"/>
        <source>без номера</source>
        <translation>without a number</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="23"/>
        <source>нет координат (широта «%1», долгота «%2»)</source>
        <translation>no coordinates (latitude «%1», longitude «%2»)</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="25"/>
        <source>координаты не заданы (широта 0, долгота 0)</source>
        <translation>coordinates not set (latitude 0, longitude 0)</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="27"/>
        <source>неверные координаты: широта %1, долгота %2</source>
        <translation>impossible coordinates: latitude %1, longitude %2</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="28"/>
        <source>радиус %1 вне пределов 1…100000</source>
        <translation>radius %1 outside 1…100000</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="29"/>
        <source>азимут %1 вне пределов 0…360</source>
        <translation>azimuth %1 outside 0…360</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="31"/>
        <source>угол захвата %1 вне пределов 0…90</source>
        <translation>capture angle %1 outside 0…90</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="33"/>
        <source>направление движения %1° вне сектора: азимут %2°, угол захвата %3°</source>
        <translation>direction of travel %1° outside the sector: azimuth %2°, capture angle %3°</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="34"/>
        <source>зона перекрывается с зоной остановки «%1»: расстояние %2 м, сумма радиусов %3 м</source>
        <translation>zone overlaps the zone of stop «%1»: distance %2 m, radii together %3 m</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="37"/>
        <source>стоит в %1 м от несоседней остановки «%2»</source>
        <translation>stands %1 m from stop «%2», which is not its neighbour</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="39"/>
        <source>в прямом направлении нет остановок</source>
        <translation>the forward direction has no stops</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="41"/>
        <source>в обратном направлении нет остановок, а маршрут не кольцевой</source>
        <translation>the reverse direction has no stops, and the route is not a ring route</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="42"/>
        <source>у остановки нет объявлений</source>
        <translation>the stop has no announcements</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="44"/>
        <source>ждёт общее объявление %1, а общих объявлений у маршрута %2</source>
        <translation>waits for shared announcement %1, but the route has %2 shared announcements</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="46"/>
        <source>ждёт общее объявление, но оно не выбрано</source>
        <translation>waits for a shared announcement, but none is chosen</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="48"/>
        <source>задержка %1 мс вне пределов 0…65535</source>
        <translation>delay %1 ms outside 0…65535</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="50"/>
        <source>файл не найден или не читается: %1</source>
        <translation>file not found or not readable: %1</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="51"/>
        <source>не файл MP3: %1 (%2)</source>
        <translation>not an MP3 file: %1 (%2)</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="52"/>
        <source>файл MP3 повреждён: %1: %2</source>
        <translation>MP3 file damaged: %1: %2</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="54"/>
        <source>номер «%1» не помещается в метку устройства</source>
        <translation>number «%1» does not fit the device&apos;s label</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="57"/>
        <source>маршрут %1</source>
        <translation>route %1</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="58"/>
        <source>маршрут %1 (%2)</source>
        <translation>route %1 (%2)</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="59"/>
        <source>прямое направление</source>
        <translation>forward direction</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="60"/>
        <source>обратное направление</source>
        <translation>reverse direction</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="61"/>
        <location filename="../src/export/ProjectScan.cpp" line="110"/>
        <source>общие объявления</source>
        <translation>shared announcements</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="62"/>
        <source>остановка %1</source>
        <translation>stop %1</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="63"/>
        <source>объявление %1</source>
        <translation>announcement %1</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="64"/>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="65"/>
        <source>предупреждение</source>
        <translation>warning</translation>
    </message>
    <message>
        <location filename="../src/check/CheckTexts.h" line="66"/>
        <source>Ошибок: %1, предупреждений: %2</source>
        <translation>Errors: %1, warnings: %2</translation>
    </message>
    <message>
        <location filename="../src/export/ProjectScan.cpp" line="111"/>
        <source> (маршрут %1, %2)</source>
        <translation> (route %1, %2)</translation>
    </message>
    <message>
        <location filename="../src/export/ProjectScan.h" line="17"/>
        <source>Не найден файл: </source>
        <translation>File not found: </translation>
    </message>
    <message>
        <location filename="../src/export/ProjectScan.h" line="18"/>
        <source>Нет доступа к файлу: </source>
        <translation>No access to file: </translation>
    </message>
    <message>
        <location filename="../src/export/ProjectScan.h" line="19"/>
        <source>Файл не является файлом MP3: </source>
        <translation>Not an MP3 file: </translation>
    </message>
    <message>
        <location filename="../src/export/ProjectScan.h" line="20"/>
        <source>Файл MP3 повреждён: </source>
        <translation>Damaged MP3 file: </translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.cpp" line="19"/>
        <source>Вход %1 из - в +</source>
        <translation>Input %1 from - to +</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.cpp" line="20"/>
        <source>Вход %1 из + в -</source>
        <translation>Input %1 from + to -</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.cpp" line="27"/>
        <source>%1 мс. от входа в зону</source>
        <translation>%1 ms after entering the zone</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.cpp" line="29"/>
        <source>%1 мс. от пред. объявления</source>
        <translation>%1 ms after the previous announcement</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.cpp" line="31"/>
        <source>%1 мс. от выхода из зоны</source>
        <translation>%1 ms after leaving the zone</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.cpp" line="33"/>
        <source>%1 мс. от общего файла (%2)</source>
        <translation>%1 ms after shared file (%2)</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.h" line="17"/>
        <source>Файл не найден!</source>
        <translation>File not found!</translation>
    </message>
    <message>
        <location filename="../src/project/Announcements.h" line="19"/>
        <source>Слишком большая задержка (макс. 5 мин).</source>
        <translation>The delay is too long (5 min at most).</translation>
    </message>
    <message>
        <location filename="../src/project/ErrorReporter.h" line="9"/>
        <source>Кестрикс-Редактор маршрутов</source>
        <translation>Kestrix Route Editor</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectDocument.h" line="21"/>
        <source>Маршрут без имени</source>
        <translation>Unnamed route</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectDocument.h" line="22"/>
        <source>Остановка без названия</source>
        <translation>Unnamed stop</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectDocument.h" line="23"/>
        <source>Копия </source>
        <translation>Copy of </translation>
    </message>
    <message>
        <location filename="../src/project/ProjectOperations.cpp" line="141"/>
        <source>Добавление маршрута</source>
        <translation>Adding a route</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectOperations.h" line="20"/>
        <source>Редактор маршрутов</source>
        <translation>Route Editor</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectOperations.h" line="21"/>
        <source>Файл проекта не найден</source>
        <translation>Project file not found</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectOperations.h" line="23"/>
        <source>Ошибка при загрузке файла проекта.</source>
        <translation>Error loading the project file.</translation>
    </message>
    <message>
        <location filename="../src/project/ProjectOperations.h" line="25"/>
        <source>Проект не сохранен. Сохранить изменения?</source>
        <translation>The project is not saved. Save the changes?</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="31"/>
        <source>Удаление маршрута %1</source>
        <translation>Deleting route %1</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="32"/>
        <source>Удаление маршрута «%1»</source>
        <translation>Deleting route «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="33"/>
        <source>Удаление маршрута</source>
        <translation>Deleting a route</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="34"/>
        <source>Изменение маршрута %1</source>
        <translation>Changing route %1</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="35"/>
        <source>Изменение маршрута «%1»</source>
        <translation>Changing route «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="36"/>
        <source>Изменение маршрута</source>
        <translation>Changing a route</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="37"/>
        <source>Перемещение маршрута %1</source>
        <translation>Moving route %1</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="38"/>
        <source>Перемещение маршрута «%1»</source>
        <translation>Moving route «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="39"/>
        <source>Перемещение маршрута</source>
        <translation>Moving a route</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="40"/>
        <source>Копирование маршрута %1</source>
        <translation>Copying route %1</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="41"/>
        <source>Копирование маршрута «%1»</source>
        <translation>Copying route «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="42"/>
        <source>Копирование маршрута</source>
        <translation>Copying a route</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="44"/>
        <source>Изменение номера маршрута %1</source>
        <translation>Renumbering route %1</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="45"/>
        <source>Изменение номера маршрута «%1»</source>
        <translation>Renumbering route «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="46"/>
        <source>Изменение номера маршрута</source>
        <translation>Renumbering a route</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="48"/>
        <source>Изменение названия маршрута %1</source>
        <translation>Renaming route %1</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="49"/>
        <source>Изменение названия маршрута «%1»</source>
        <translation>Renaming route «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/RouteEdits.h" line="50"/>
        <source>Изменение названия маршрута</source>
        <translation>Renaming a route</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.cpp" line="178"/>
        <source>Неверный радиус</source>
        <translation>Invalid radius</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.cpp" line="180"/>
        <source>Неверный азимут</source>
        <translation>Invalid azimuth</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.cpp" line="183"/>
        <source>Неверный угол захвата</source>
        <translation>Invalid capture angle</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.cpp" line="198"/>
        <source>Широта %1 не помещается в поле и сохранится без изменений</source>
        <translation>Latitude %1 does not fit in the field and will be saved unchanged</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.cpp" line="202"/>
        <source>Долгота %1 не помещается в поле и сохранится без изменений</source>
        <translation>Longitude %1 does not fit in the field and will be saved unchanged</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.h" line="63"/>
        <source>Неверная широта</source>
        <translation>Invalid latitude</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.h" line="64"/>
        <source>Неверная долгота</source>
        <translation>Invalid longitude</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.h" line="66"/>
        <source>Широта не может быть больше 90°</source>
        <translation>Latitude cannot be more than 90°</translation>
    </message>
    <message>
        <location filename="../src/project/StationFields.h" line="68"/>
        <source>Долгота не может быть больше 180°</source>
        <translation>Longitude cannot be more than 180°</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="52"/>
        <source>по входу %1</source>
        <translation>on input %1</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="53"/>
        <source>неизвестное условие</source>
        <translation>unknown condition</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="54"/>
        <source>после входа в зону</source>
        <translation>after entering the zone</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="55"/>
        <source>после предыдущего объявления</source>
        <translation>after the previous announcement</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="56"/>
        <source>после выхода из зоны</source>
        <translation>after leaving the zone</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="57"/>
        <source>общее объявление не выбрано</source>
        <translation>no shared announcement chosen</translation>
    </message>
    <message>
        <location filename="../src/project/StationTimeline.cpp" line="58"/>
        <source>после общего объявления %1</source>
        <translation>after shared announcement %1</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="51"/>
        <source>Копирование остановки «%1»</source>
        <translation>Copying stop «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="52"/>
        <source>Добавление остановки</source>
        <translation>Adding a stop</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="84"/>
        <source>Удаление остановки «%1»</source>
        <translation>Deleting stop «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="107"/>
        <source>Перемещение остановки «%1»</source>
        <translation>Moving stop «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="129"/>
        <source>Изменение остановки «%1»</source>
        <translation>Changing stop «%1»</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="154"/>
        <source>Копирование направления</source>
        <translation>Copying a direction</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="200"/>
        <source>Добавление объявления</source>
        <translation>Adding an announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="201"/>
        <source>Добавление общего объявления</source>
        <translation>Adding a shared announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="223"/>
        <source>Изменение объявления</source>
        <translation>Changing an announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="224"/>
        <source>Изменение общего объявления</source>
        <translation>Changing a shared announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="301"/>
        <source>Перемещение объявления</source>
        <translation>Moving an announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="302"/>
        <source>Перемещение общего объявления</source>
        <translation>Moving a shared announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="303"/>
        <source>Удаление объявления</source>
        <translation>Deleting an announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="304"/>
        <source>Удаление общего объявления</source>
        <translation>Deleting a shared announcement</translation>
    </message>
    <message>
        <location filename="../src/project/WorkRouteEdits.cpp" line="321"/>
        <source>Изменение типа маршрута</source>
        <translation>Changing the route type</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="48"/>
        <location filename="../src/audio/Mp3Pcm.cpp" line="123"/>
        <source>не является файлом MP3</source>
        <translation>not an MP3 file</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="49"/>
        <source>не является файлом MP3: файл пуст</source>
        <translation>not an MP3 file: the file is empty</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="50"/>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="51"/>
        <location filename="../src/audio/Mp3Pcm.cpp" line="110"/>
        <source>не удалось открыть файл</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="52"/>
        <source>последний кадр обрезан на %1 с</source>
        <translation>last frame cut short at %1 s</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="53"/>
        <source>посторонние байты между кадрами на %1 с</source>
        <translation>stray bytes between frames at %1 s</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="55"/>
        <source>нулевые байты после последнего кадра на %1 с</source>
        <translation>zero bytes after the last frame at %1 s</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="57"/>
        <source>посторонние байты после последнего кадра на %1 с</source>
        <translation>stray bytes after the last frame at %1 s</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="58"/>
        <source>кадр не читается на %1 с</source>
        <translation>unreadable frame at %1 s</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="386"/>
        <location filename="../src/check/ProjectCheck.cpp" line="39"/>
        <source>%1,%2</source>
        <translation>%1.%2</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="393"/>
        <source>повреждён: </source>
        <translation>damaged: </translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="396"/>
        <source>моно</source>
        <translation>mono</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="396"/>
        <source>стерео</source>
        <translation>stereo</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="398"/>
        <source>переменный</source>
        <translation>variable</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="398"/>
        <source>постоянный</source>
        <translation>constant</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Info.cpp" line="399"/>
        <source>%1 Layer %2, %3 Гц, %4, %5 кбит/с (%6), %7 с</source>
        <translation>%1 Layer %2, %3 Hz, %4, %5 kbit/s (%6), %7 s</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Pcm.cpp" line="23"/>
        <source>неподдерживаемый формат вывода</source>
        <translation>unsupported output format</translation>
    </message>
    <message>
        <location filename="../src/audio/Mp3Pcm.cpp" line="95"/>
        <source>декодер MP3 недоступен</source>
        <translation>MP3 decoder unavailable</translation>
    </message>
    <message>
        <location filename="../src/cli/TerminalProgress.cpp" line="25"/>
        <source>0 мин, 0 сек</source>
        <translation>0 min, 0 s</translation>
    </message>
    <message>
        <location filename="../src/cli/ExportCommands.cpp" line="69"/>
        <source>Маршрутов: %1</source>
        <translation>Routes: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/ExportCommands.cpp" line="71"/>
        <source>Объявлений: %1</source>
        <translation>Announcements: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/ExportCommands.cpp" line="72"/>
        <source>Файлов: %1</source>
        <translation>Files: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/ExportCommands.cpp" line="73"/>
        <source>Общий размер файлов: %1</source>
        <translation>Total file size: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/ExportCommands.cpp" line="76"/>
        <source>Ошибки при экспорте:</source>
        <translation>Export errors:</translation>
    </message>
    <message>
        <location filename="../src/cli/ExportCommands.cpp" line="139"/>
        <source>Каталог назначения указан дважды: %1</source>
        <translation>Destination folder given twice: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/GtfsCommand.cpp" line="108"/>
        <source>Файл уже существует: </source>
        <translation>File already exists: </translation>
    </message>
    <message>
        <location filename="../src/cli/GtfsCommand.cpp" line="127"/>
        <source>Ни один маршрут не импортирован</source>
        <translation>No route was imported</translation>
    </message>
    <message>
        <location filename="../src/cli/GtfsCommand.cpp" line="150"/>
        <source>Импортировано маршрутов: %1</source>
        <translation>Routes imported: %1</translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="22"/>
        <source>Слишком много маршрутов (не более 1000)</source>
        <translation>Too many routes (1000 at most)</translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="24"/>
        <source>Слишком длинное название маршрута: </source>
        <translation>Route name too long: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="26"/>
        <source>Номер маршрута не помещается в метку: </source>
        <translation>Route number does not fit the label: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="28"/>
        <source>Слишком много остановок в прямом направлении маршрута: </source>
        <translation>Too many stops in the forward direction of route: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="30"/>
        <source>Слишком много остановок в обратном направлении маршрута: </source>
        <translation>Too many stops in the reverse direction of route: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="32"/>
        <source>Слишком длинное название остановки: </source>
        <translation>Stop name too long: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="34"/>
        <source>Слишком много объявлений у остановки: </source>
        <translation>Too many announcements at stop: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="36"/>
        <source>Слишком длинная запись остановки: </source>
        <translation>Stop record too long: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="38"/>
        <source>Слишком много общих объявлений у маршрута: </source>
        <translation>Too many shared announcements in route: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="40"/>
        <source>Слишком длинный список общих объявлений у маршрута: </source>
        <translation>Shared announcement list too long in route: </translation>
    </message>
    <message>
        <location filename="../src/export/DeviceLimits.h" line="43"/>
        <source>Задержка больше 65535 мс: </source>
        <translation>Delay over 65535 ms: </translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="24"/>
        <source>Не удалось создать файл в каталоге назначения.</source>
        <translation>Could not create a file in the destination folder.</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="25"/>
        <source>Не удалось записать в файл в каталоге назначения.</source>
        <translation>Could not write to a file in the destination folder.</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="26"/>
        <source>Ошибка в файле проекта.</source>
        <translation>Error in the project file.</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="27"/>
        <source>Проверка после записи не пройдена: диск не совпадает с проектом.</source>
        <translation>The check after writing failed: the disk does not match the project.</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="37"/>
        <source>Создание списка маршрутов</source>
        <translation>Creating the route list</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="38"/>
        <source>Создание файла маршрута </source>
        <translation>Creating route file </translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="39"/>
        <source>Копирование файла </source>
        <translation>Copying file </translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="40"/>
        <source>Экспорт завершен</source>
        <translation>Export finished</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="41"/>
        <source>Экспорт завершен с ошибкой</source>
        <translation>Export finished with an error</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="43"/>
        <source>Проверка записанного</source>
        <translation>Checking what was written</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="45"/>
        <source>Экспорт завершен, записанное проверено</source>
        <translation>Export finished and checked</translation>
    </message>
    <message>
        <location filename="../src/export/ExportResult.h" line="47"/>
        <source>Проверка записанного не пройдена</source>
        <translation>Check of what was written failed</translation>
    </message>
    <message>
        <location filename="../src/export/Volumes.h" line="21"/>
        <source>Недостаточно места на выбранном диске</source>
        <translation>Not enough space on the selected disk</translation>
    </message>
    <message>
        <location filename="../src/export/Volumes.h" line="23"/>
        <source>%1 Мб свободно</source>
        <translation>%1 MB free</translation>
    </message>
    <message>
        <location filename="../src/import/CheckPointFile.h" line="18"/>
        <source>Файл контрольных точек не найден.</source>
        <translation>Check point file not found.</translation>
    </message>
    <message>
        <location filename="../src/import/CheckPointFile.h" line="20"/>
        <source>Не удалось открыть Файл контрольных точек.</source>
        <translation>Could not open the check point file.</translation>
    </message>
    <message>
        <location filename="../src/import/GpxFile.h" line="18"/>
        <source>Точка </source>
        <translation>Point </translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="78"/>
        <source>В наборе GTFS нет файла %1</source>
        <translation>The GTFS feed has no file %1</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="88"/>
        <source>нет столбца %1</source>
        <translation>no column %1</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="103"/>
        <source>пустой %1</source>
        <translation>empty %1</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="119"/>
        <source>незакрытые кавычки</source>
        <translation>unclosed quotes</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="121"/>
        <source>слишком длинная строка</source>
        <translation>line too long</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="123"/>
        <source>Не удалось прочитать файл %1 набора GTFS</source>
        <translation>Could not read the file %1 of the GTFS feed</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="136"/>
        <source>%1 «%2» не является числом</source>
        <translation>%1 «%2» is not a number</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="138"/>
        <source>%1 «%2» вне пределов от -%3 до %3</source>
        <translation>%1 «%2» is out of range -%3 to %3</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="165"/>
        <source>stop_id «%1» встречается дважды</source>
        <translation>stop_id «%1» appears twice</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="180"/>
        <source>route_id «%1» встречается дважды</source>
        <translation>route_id «%1» appears twice</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="201"/>
        <source>route_id «%1» не найден в routes.txt</source>
        <translation>route_id «%1» not found in routes.txt</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="206"/>
        <source>direction_id «%1» должен быть 0 или 1</source>
        <translation>direction_id «%1» must be 0 or 1</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="209"/>
        <source>trip_id «%1» встречается дважды</source>
        <translation>trip_id «%1» appears twice</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="229"/>
        <source>trip_id «%1» не найден в trips.txt</source>
        <translation>trip_id «%1» not found in trips.txt</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="237"/>
        <source>stop_id «%1» не найден в stops.txt</source>
        <translation>stop_id «%1» not found in stops.txt</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="241"/>
        <source>stop_sequence «%1» не является целым числом</source>
        <translation>stop_sequence «%1» is not a whole number</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="275"/>
        <source>Не удалось открыть набор GTFS: </source>
        <translation>Could not open the GTFS feed: </translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsFeed.cpp" line="284"/>
        <source>Не хватает памяти, чтобы прочитать набор GTFS: </source>
        <translation>Not enough memory to read the GTFS feed: </translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsImport.cpp" line="120"/>
        <source>Маршрут с route_id «%1» не найден в routes.txt</source>
        <translation>No route with route_id «%1» in routes.txt</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsImport.cpp" line="129"/>
        <source>Маршрут «%1» не импортирован: у него нет рейсов</source>
        <translation>Route «%1» not imported: it has no trips</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsImport.cpp" line="141"/>
        <source>Маршрут «%1» не импортирован: координаты остановки «%2» (stop_id %3) %4, %5 нельзя записать: в проекте широта только северная, долгота только восточная</source>
        <translation>Route «%1» not imported: the coordinates of stop «%2» (stop_id %3) %4, %5 cannot be stored: the project holds only northern latitudes and eastern longitudes</translation>
    </message>
    <message>
        <location filename="../src/import/gtfs/GtfsImport.cpp" line="152"/>
        <source>Маршрут «%1» (route_id %2): номер «%3» не помещается на табло, маршрут добавлен без номера</source>
        <translation>Route «%1» (route_id %2): the number «%3» does not fit the display; the route was added without a number</translation>
    </message>
    <message>
        <location filename="../src/import/MessageSink.h" line="11"/>
        <source>Кестрикс Редактор Маршрутов</source>
        <translation>Kestrix Route Editor</translation>
    </message>
    <message>
        <location filename="../src/import/PointFiles.h" line="22"/>
        <source>Файл не найден.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <location filename="../src/import/PointFiles.h" line="23"/>
        <source>Ошибка в файле KML.</source>
        <translation>Error in the KML file.</translation>
    </message>
    <message>
        <location filename="../src/import/PointFiles.h" line="24"/>
        <source>Ошибка в файле GPX.</source>
        <translation>Error in the GPX file.</translation>
    </message>
    <message>
        <location filename="../src/import/PointFiles.h" line="25"/>
        <source>Ошибка в файле KMZ.</source>
        <translation>Error in the KMZ file.</translation>
    </message>
    <message>
        <location filename="../src/import/PointFiles.h" line="26"/>
        <source>Ошибка в файле точек.</source>
        <translation>Error in the point file.</translation>
    </message>
    <message>
        <location filename="../src/import/PointFiles.h" line="28"/>
        <source>Неизвестный вид файла точек: нужен файл .chp, .kml, .kmz, .gpx или .wpt.</source>
        <translation>Unknown point file type: a .chp, .kml, .kmz, .gpx or .wpt file is needed.</translation>
    </message>
    <message>
        <location filename="../src/import/PointRow.h" line="10"/>
        <source>Без названия</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <location filename="../src/import/WaypointFile.h" line="18"/>
        <source>Не удалось прочитать файл точек OziExplorer.</source>
        <translation>Could not read the OziExplorer waypoint file.</translation>
    </message>
    <message>
        <location filename="../src/import/WaypointFile.h" line="20"/>
        <source>Система координат файла не поддерживается: </source>
        <translation>The file&apos;s coordinate system is not supported: </translation>
    </message>
    <message>
        <location filename="../src/cli/VerifyCommand.cpp" line="25"/>
        <source>Диск совпадает с проектом, проверено файлов: %1</source>
        <translation>The disk matches the project, files checked: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="24"/>
        <source>Не удалось открыть каталог назначения: %1</source>
        <translation>Cannot open the destination folder: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="26"/>
        <source>Не удалось сбросить записанное на диск: %1</source>
        <translation>Cannot flush what was written to the disk: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="28"/>
        <source>Не удалось повторить экспорт проекта для проверки: %1</source>
        <translation>Cannot repeat the export of the project for the check: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="30"/>
        <source>Не удалось прочитать исходный файл: %1</source>
        <translation>Cannot read the source file: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="31"/>
        <source>Нет файла на диске: %1</source>
        <translation>File missing on the disk: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="33"/>
        <source>Не удалось прочитать файл на диске: %1</source>
        <translation>Cannot read the file on the disk: %1</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="35"/>
        <source>Не удалось прочитать исходный файл %1 для сравнения с %2</source>
        <translation>Cannot read the source file %1 to compare it with %2</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="37"/>
        <source>Файл на диске отличается от записанного: %1, первый неверный байт %2</source>
        <translation>File on the disk differs from what was written: %1, first wrong byte %2</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="39"/>
        <source>Файл на диске короче записанного: %1, %2 байт вместо %3</source>
        <translation>File on the disk is shorter than what was written: %1, %2 bytes instead of %3</translation>
    </message>
    <message>
        <location filename="../src/export/ExportVerifier.cpp" line="41"/>
        <source>Файл на диске длиннее записанного: %1, %2 байт вместо %3</source>
        <translation>File on the disk is longer than what was written: %1, %2 bytes instead of %3</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="26"/>
        <source>Диск %1 извлечён, его можно вынуть.</source>
        <translation>Disk %1 is ejected and can be removed.</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="28"/>
        <source>Диск %1 отключён, его можно вынуть; выключить его питание нельзя.</source>
        <translation>Disk %1 is unmounted and can be removed; it cannot be powered off.</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="30"/>
        <source>Не удалось извлечь диск %1: служба UDisks2 недоступна (%2).</source>
        <translation>Could not eject disk %1: the UDisks2 service is not available (%2).</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="32"/>
        <source>Не удалось извлечь диск %1: он не подключён или его нельзя извлечь.</source>
        <translation>Could not eject disk %1: it is not mounted or cannot be ejected.</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="33"/>
        <source>Не удалось извлечь диск %1: служба UDisks2 прислала ответ неверного вида.</source>
        <translation>Could not eject disk %1: the UDisks2 service sent a malformed reply.</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="35"/>
        <source>Не удалось извлечь диск %1: он занят, закройте открытые на нём файлы (%2).</source>
        <translation>Could not eject disk %1: it is busy, close the files open on it (%2).</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="38"/>
        <source>Не удалось извлечь диск %1: %2</source>
        <translation>Could not eject disk %1: %2</translation>
    </message>
    <message>
        <location filename="../src/udisks/DiskEjector.cpp" line="39"/>
        <source>Диск %1 отключён, его можно вынуть, но выключить его питание не удалось: %2</source>
        <translation>Disk %1 is unmounted and can be removed, but it could not be powered off: %2</translation>
    </message>
</context>
<context>
    <name>kx::FindingsModel</name>
    <message>
        <location filename="../src/ui/FindingsModel.cpp" line="56"/>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsModel.cpp" line="56"/>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsModel.cpp" line="80"/>
        <source>Место</source>
        <translation>Place</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsModel.cpp" line="82"/>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>kx::FindingsPanel</name>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="24"/>
        <source>Проверка проекта</source>
        <translation>Project check</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="36"/>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="36"/>
        <source>Ошибки</source>
        <translation>Errors</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="36"/>
        <source>Предупреждения</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="201"/>
        <source>Проверка не удалась: %1</source>
        <translation>The check failed: %1</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="203"/>
        <source>Проверка не удалась.</source>
        <translation>The check failed.</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="254"/>
        <source>Проверка проекта...</source>
        <translation>Checking the project...</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="258"/>
        <source>Ошибок: %1, предупреждений: %2</source>
        <translation>Errors: %1, warnings: %2</translation>
    </message>
    <message>
        <location filename="../src/ui/FindingsPanel.cpp" line="262"/>
        <source>; показано: %1</source>
        <translation>; shown: %1</translation>
    </message>
</context>
<context>
    <name>kx::MapPane</name>
    <message>
        <location filename="../src/ui/MapPane.cpp" line="35"/>
        <source>Увеличить (+)</source>
        <translation>Zoom in (+)</translation>
    </message>
    <message>
        <location filename="../src/ui/MapPane.cpp" line="36"/>
        <source>Уменьшить (−)</source>
        <translation>Zoom out (−)</translation>
    </message>
    <message>
        <location filename="../src/ui/MapPane.cpp" line="37"/>
        <source>Вписать маршрут</source>
        <translation>Fit route</translation>
    </message>
    <message>
        <location filename="../src/ui/MapPane.cpp" line="38"/>
        <source>Показать весь маршрут</source>
        <translation>Show the whole route</translation>
    </message>
    <message>
        <location filename="../src/ui/MapPane.cpp" line="44"/>
        <source>Вписать проект</source>
        <translation>Fit project</translation>
    </message>
    <message>
        <location filename="../src/ui/MapPane.cpp" line="45"/>
        <source>Показать весь проект</source>
        <translation>Show the whole project</translation>
    </message>
</context>
<context>
    <name>kx::MapView</name>
    <message>
        <location filename="../src/ui/MapPaint.cpp" line="81"/>
        <source>%1 км</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <location filename="../src/ui/MapPaint.cpp" line="82"/>
        <location filename="../src/ui/MapPaint.cpp" line="83"/>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
</context>
<context>
    <name>kx::RouteListModel</name>
    <message>
        <location filename="../src/ui/RouteListModel.cpp" line="45"/>
        <source>Номер</source>
        <translation>Number</translation>
    </message>
    <message>
        <location filename="../src/ui/RouteListModel.cpp" line="45"/>
        <source>Маршрут</source>
        <translation>Route</translation>
    </message>
    <message>
        <location filename="../src/ui/RouteListModel.cpp" line="46"/>
        <source>Остановок</source>
        <translation>Stops</translation>
    </message>
</context>
<context>
    <name>kx::StationFieldsPane</name>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="38"/>
        <source>Тип остановки</source>
        <translation>Stop type</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="42"/>
        <source>Остановка</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="43"/>
        <source>Промежуточная точка маршрута</source>
        <translation>Route waypoint</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="58"/>
        <source>Прямое направление</source>
        <translation>Outbound direction</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="60"/>
        <source>Широта:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="62"/>
        <source>Долгота:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="64"/>
        <source>Радиус:</source>
        <translation>Radius:</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="65"/>
        <source>Азимут:</source>
        <translation>Azimuth:</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="66"/>
        <source>Угол захвата:</source>
        <translation>Capture angle:</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="75"/>
        <source>Загрузить из Google KML файла</source>
        <translation>Load from a Google KML file</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="76"/>
        <source>Загрузить из файла контрольных точек Кестрикс&apos;а</source>
        <translation>Load from a Kestrix check point file</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="78"/>
        <source>Загрузить из файла OziExplorer waypoints</source>
        <translation>Load from an OziExplorer waypoint file</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="80"/>
        <source>Загрузить из файла GPX</source>
        <translation>Load from a GPX file</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="91"/>
        <source>Указать на карте</source>
        <translation>Place on map</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFieldsPane.cpp" line="93"/>
        <source>Поставить остановку щелчком по карте</source>
        <translation>Place the stop with a click on the map</translation>
    </message>
</context>
<context>
    <name>kx::StationListModel</name>
    <message>
        <location filename="../src/ui/RouteListModels.cpp" line="121"/>
        <source>Остановка</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>kx::StationsPane</name>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="47"/>
        <source>Прямое направление</source>
        <translation>Outbound direction</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="48"/>
        <source>Обратное направление</source>
        <translation>Return direction</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="76"/>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="77"/>
        <source>Добавить остановку</source>
        <translation>Add a stop</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="78"/>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="79"/>
        <source>Копировать остановку</source>
        <translation>Copy the stop</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="81"/>
        <location filename="../src/ui/StationsPane.cpp" line="124"/>
        <source>Копировать прямое направление в обратное</source>
        <translation>Copy the outbound direction to the return one</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="82"/>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="83"/>
        <source>Редактировать  остановку</source>
        <translation>Edit the stop</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="85"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="86"/>
        <source>Удалить  остановку</source>
        <translation>Delete the stop</translation>
    </message>
    <message>
        <location filename="../src/ui/StationsPane.cpp" line="123"/>
        <source>Копировать обратное направление в прямое</source>
        <translation>Copy the return direction to the outbound one</translation>
    </message>
</context>
<context>
    <name>kx::TAboutForm</name>
    <message>
        <location filename="../src/ui/AboutForm.cpp" line="14"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/ui/AboutForm.cpp" line="17"/>
        <source>Кестрикс-Редактор маршрутов</source>
        <translation>Kestrix Route Editor</translation>
    </message>
    <message>
        <location filename="../src/ui/AboutForm.cpp" line="25"/>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location filename="../src/ui/AboutForm.cpp" line="29"/>
        <source>Подготовка маршрутов, остановок и объявлений для бортового автоинформатора и запись их на флеш диск.</source>
        <translation>Prepares routes, stops and announcements for the on-board announcer and writes them to a flash drive.</translation>
    </message>
</context>
<context>
    <name>kx::TCheckedDialog</name>
    <message>
        <location filename="../src/ui/DialogButtons.h" line="20"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kx::TExportForm</name>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="34"/>
        <source>Далее &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="35"/>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportFormRun.cpp" line="22"/>
        <source>Готово</source>
        <translation>Finish</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportFormRun.cpp" line="79"/>
        <source>Записано и проверено</source>
        <translation>Written and verified</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportFormRun.cpp" line="81"/>
        <source>Записано</source>
        <translation>Written</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportFormRun.cpp" line="109"/>
        <source>Дисков: %1, записано: %2</source>
        <translation>Disks: %1, written: %2</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportFormRun.cpp" line="179"/>
        <source>Диск извлечён</source>
        <translation>Disk ejected</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportFormRun.cpp" line="179"/>
        <source>Диск не извлечён</source>
        <translation>Disk not ejected</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="62"/>
        <source>Экспорт маршрутов</source>
        <translation>Export routes</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="96"/>
        <source>Информация о проекте</source>
        <translation>Project information</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="99"/>
        <source>Маршрутов:</source>
        <translation>Routes:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="100"/>
        <source>Объявлений:</source>
        <translation>Announcements:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="101"/>
        <source>Файлов:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="102"/>
        <source>Общий размер файлов:</source>
        <translation>Total file size:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="113"/>
        <source>Выбор диска для экспорта</source>
        <translation>Export drive</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="116"/>
        <source>Укажите диск, на который произвести экспорт:</source>
        <translation>Choose the drive to export to:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="120"/>
        <source>Отметьте несколько дисков, чтобы записать их за один раз</source>
        <translation>Tick several disks to write them all in one go</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="123"/>
        <source>Экспорт в папку</source>
        <translation>Export to folder</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="137"/>
        <source>Проверить после записи</source>
        <translation>Verify after writing</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="142"/>
        <source>ВНИМАНИЕ: Если на выбраном диске уже есть файлы маршрутов, они будут удалены!</source>
        <translation>WARNING: route files already on the chosen drive will be deleted!</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="148"/>
        <source>Экспорт проекта</source>
        <translation>Project export</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="151"/>
        <source>Времени затрачено:</source>
        <translation>Time elapsed:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="152"/>
        <source>Времени осталось:</source>
        <translation>Time left:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="153"/>
        <source>Текущая операция:</source>
        <translation>Current step:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="169"/>
        <source>Ошибки при экспорте:</source>
        <translation>Export errors:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="193"/>
        <source>Извлечь</source>
        <translation>Eject</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="196"/>
        <source>&lt; Назад</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="202"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="278"/>
        <source>Проверка: ошибок %1, предупреждений %2</source>
        <translation>Check: %1 errors, %2 warnings</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="280"/>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="309"/>
        <source>Проверка проекта...</source>
        <translation>Checking the project...</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="468"/>
        <source>0 мин, 0 сек</source>
        <translation>0 min, 0 s</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.cpp" line="510"/>
        <source>Выберите папку для экспорта:</source>
        <translation>Choose the export folder:</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.h" line="38"/>
        <source>Не выбран диск для экспорта</source>
        <translation>No export drive chosen</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.h" line="41"/>
        <source>Проверка файлов проекта...</source>
        <translation>Checking project files...</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.h" line="42"/>
        <source>Опрос дисков...</source>
        <translation>Looking for drives...</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.h" line="44"/>
        <source>Проверка свободного места...</source>
        <translation>Checking free space...</translation>
    </message>
    <message>
        <location filename="../src/ui/ExportForm.h" line="46"/>
        <source>Извлечение дисков...</source>
        <translation>Ejecting disks...</translation>
    </message>
</context>
<context>
    <name>kx::TFileEditForm</name>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="60"/>
        <source>Редактирование объявления</source>
        <translation>Edit announcement</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="76"/>
        <source>Файл объявления</source>
        <translation>Announcement file</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="94"/>
        <source>Тип общего файла</source>
        <translation>Shared file type</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="98"/>
        <source>&quot;Следующая остановка&quot;</source>
        <translation>&quot;Next stop&quot;</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="100"/>
        <source>Закрытие двери</source>
        <translation>Door closing</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="107"/>
        <source>Воспроизвести по событию</source>
        <translation>Play on event</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="113"/>
        <source>Воспроизвести по задержке</source>
        <translation>Play after delay</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="114"/>
        <source>Воспроизвести по входу</source>
        <translation>Play on input</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="120"/>
        <source>Настройки задержки</source>
        <translation>Delay settings</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="125"/>
        <source>От входа в зону остановки</source>
        <translation>From entering the stop zone</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="126"/>
        <source>От предыдущего объявления</source>
        <translation>From the previous announcement</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="127"/>
        <source>От выхода из зоны остановки</source>
        <translation>From leaving the stop zone</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="128"/>
        <source>От общего объявления:</source>
        <translation>From shared announcement:</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="140"/>
        <source>Задержка (мс)</source>
        <translation>Delay (ms)</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="145"/>
        <source>Настройки входа</source>
        <translation>Input settings</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="151"/>
        <source>Вход 1</source>
        <translation>Input 1</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="151"/>
        <source>Вход 2</source>
        <translation>Input 2</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="151"/>
        <source>Вход 3</source>
        <translation>Input 3</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="154"/>
        <source>Замкнут (-)</source>
        <translation>Closed (-)</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="154"/>
        <source>Разомкнут (+)</source>
        <translation>Open (+)</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="155"/>
        <source>Вход:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="156"/>
        <source>Момент сработки:</source>
        <translation>Triggers when:</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="162"/>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="305"/>
        <source>Файл не является файлом MP3: </source>
        <translation>The file is not an MP3 file: </translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="310"/>
        <source>Файл MP3 повреждён: </source>
        <translation>The MP3 file is damaged: </translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="311"/>
        <source>
Использовать этот файл?</source>
        <translation>
Use this file?</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="334"/>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../src/ui/FileEditForm.cpp" line="335"/>
        <source>Прослушать</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>kx::TGetPointForm</name>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="33"/>
        <source>Контрольные точки Кестрикс&apos;а (*.chp);;Все файлы (*)</source>
        <translation>Kestrix check points (*.chp);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="35"/>
        <source>Файл точек Ozi Explorer (*.wpt);;Все файлы (*)</source>
        <translation>Ozi Explorer waypoint file (*.wpt);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="38"/>
        <source>Google Earth KML файл (*.kml);;Google Earth KMZ файл (*.kmz);;Все файлы (*)</source>
        <translation>Google Earth KML file (*.kml);;Google Earth KMZ file (*.kmz);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="41"/>
        <source>Файл GPX (*.gpx);;Все файлы (*)</source>
        <translation>GPX file (*.gpx);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="43"/>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="47"/>
        <source>Не удалось прочитать файл: </source>
        <translation>Could not read the file: </translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="54"/>
        <source>Выбор точки</source>
        <translation>Choose point</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="75"/>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="108"/>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="108"/>
        <source>Широта</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="109"/>
        <source>Долгота</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="109"/>
        <source>Радиус</source>
        <translation>Radius</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.cpp" line="125"/>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../src/ui/GetPointForm.h" line="24"/>
        <source>Выберите точку</source>
        <translation>Choose a point</translation>
    </message>
</context>
<context>
    <name>kx::TGtfsImportForm</name>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="55"/>
        <source>Файл...</source>
        <translation>File...</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="56"/>
        <source>Папка...</source>
        <translation>Folder...</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="57"/>
        <source>Выберите набор GTFS: файл .zip или папку</source>
        <translation>Choose a GTFS feed: a .zip file or a folder</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="62"/>
        <source>Номер, название или route_id</source>
        <translation>Number, name or route_id</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="67"/>
        <source>Номер</source>
        <translation>Number</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="67"/>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="68"/>
        <source>Рейсы</source>
        <translation>Trips</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="69"/>
        <source>Остановки</source>
        <translation>Stops</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="74"/>
        <source>Импортировать</source>
        <translation>Import</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="75"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="79"/>
        <source>Набор GTFS:</source>
        <translation>GTFS feed:</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="83"/>
        <source>Фильтр:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="86"/>
        <source>Радиус зоны:</source>
        <translation>Zone radius:</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="89"/>
        <source>Угол захвата:</source>
        <translation>Capture angle:</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="119"/>
        <source>Набор GTFS</source>
        <translation>GTFS feed</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="120"/>
        <source>Набор GTFS (*.zip);;Все файлы (*)</source>
        <translation>GTFS feed (*.zip);;All files (*)</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="129"/>
        <source>Папка набора GTFS</source>
        <translation>GTFS feed folder</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.cpp" line="159"/>
        <source>Маршрутов в наборе: %1. Отметьте те, что нужны в проекте.</source>
        <translation>Routes in the feed: %1. Tick the ones the project needs.</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.h" line="24"/>
        <source>Импорт из GTFS</source>
        <translation>Import from GTFS</translation>
    </message>
    <message>
        <location filename="../src/ui/GtfsImportForm.h" line="25"/>
        <source>Чтение набора GTFS...</source>
        <translation>Reading the GTFS feed...</translation>
    </message>
</context>
<context>
    <name>kx::TMainForm</name>
    <message>
        <location filename="../src/ui/MainForm.cpp" line="67"/>
        <source>Список маршрутов</source>
        <translation>Routes</translation>
    </message>
    <message>
        <location filename="../src/ui/MainForm.cpp" line="238"/>
        <location filename="../src/ui/MainFormActions.cpp" line="29"/>
        <source>Создать новый проект</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <location filename="../src/ui/MainForm.cpp" line="249"/>
        <location filename="../src/ui/MainFormActions.cpp" line="30"/>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <location filename="../src/ui/MainForm.cpp" line="308"/>
        <location filename="../src/ui/MainFormActions.cpp" line="32"/>
        <source>Сохранить проект как...</source>
        <translation>Save project as...</translation>
    </message>
    <message>
        <location filename="../src/ui/MainForm.h" line="39"/>
        <source>Введите название маршрута</source>
        <translation>Enter the route name</translation>
    </message>
    <message>
        <location filename="../src/ui/MainForm.h" line="40"/>
        <source>Идет экспорт маршрутов. Программа будет закрыта, когда он завершится.</source>
        <translation>Routes are being exported. The program will close when the export ends.</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="31"/>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="34"/>
        <source>Добавить новый маршрут</source>
        <translation>Add a new route</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="35"/>
        <source>Копировать выделенный маршрут</source>
        <translation>Copy the selected route</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="36"/>
        <source>Редактировать выделенный маршрут</source>
        <translation>Edit the selected route</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="37"/>
        <source>Удалить выделенный маршрут</source>
        <translation>Delete the selected route</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="39"/>
        <source>Проверить проект</source>
        <translation>Check project</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="40"/>
        <source>Экспорт маршрутов на флеш диск</source>
        <translation>Export routes to flash drive</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="42"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="96"/>
        <source>&amp;Проект</source>
        <translation>&amp;Project</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="97"/>
        <source>&amp;Новый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="98"/>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="100"/>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="102"/>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="104"/>
        <source>&amp;Проверить проект</source>
        <translation>&amp;Check project</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="106"/>
        <source>&amp;Экспорт маршрутов на флеш диск...</source>
        <translation>&amp;Export routes to flash drive...</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="108"/>
        <source>&amp;Импорт из GTFS…</source>
        <translation>&amp;Import from GTFS…</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="109"/>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="115"/>
        <source>&amp;Маршрут</source>
        <translation>&amp;Route</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="116"/>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="118"/>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="120"/>
        <source>&amp;Редактировать</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="121"/>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="122"/>
        <source>Переместить маршрут &amp;вверх</source>
        <translation>Move route &amp;up</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="124"/>
        <source>Переместить маршрут в&amp;низ</source>
        <translation>Move route do&amp;wn</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="127"/>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormActions.cpp" line="127"/>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormImport.cpp" line="27"/>
        <source>Добавлено маршрутов: %1.</source>
        <translation>Routes added: %1.</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormMap.cpp" line="23"/>
        <source>Карта проекта</source>
        <translation>Project map</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormMap.cpp" line="89"/>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../src/ui/MainFormMap.cpp" line="93"/>
        <source>&amp;Карта проекта</source>
        <translation>Project &amp;map</translation>
    </message>
</context>
<context>
    <name>kx::TStationForm</name>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="91"/>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="92"/>
        <source>Координаты</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="93"/>
        <source>Объявления</source>
        <translation>Announcements</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="93"/>
        <source>Общие объявления</source>
        <translation>Shared announcements</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="110"/>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="116"/>
        <source>Общие настройки маршрута</source>
        <translation>Route settings</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="118"/>
        <source>Тип маршрута</source>
        <translation>Route type</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="120"/>
        <source>Обычный маршрут</source>
        <translation>Ordinary route</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="123"/>
        <source>Кольцевой маршрут</source>
        <translation>Circular route</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="128"/>
        <source>Контроль отклонения от маршрута</source>
        <translation>Watch for leaving the route</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="223"/>
        <source> - Редактирование маршрута</source>
        <translation> - Route editing</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="344"/>
        <source>Сохранить изменения маршрута?</source>
        <translation>Save the route changes?</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="455"/>
        <source>При копировании все остановки обратного направления будут удалены. Вы уверены что хотите скопировать направление?</source>
        <translation>Copying deletes all stops of the return direction. Do you really want to copy the direction?</translation>
    </message>
    <message>
        <location filename="../src/ui/StationForm.cpp" line="457"/>
        <source>При копировании все остановки прямого направления будут удалены. Вы уверены что хотите скопировать направление?</source>
        <translation>Copying deletes all stops of the outbound direction. Do you really want to copy the direction?</translation>
    </message>
    <message>
        <location filename="../src/ui/StationFormFiles.cpp" line="129"/>
        <source>Ссылок на удалённое общее объявление сброшено: %1</source>
        <translation>References to the deleted shared announcement cleared: %1</translation>
    </message>
</context>
<context>
    <name>kx::TimelineStrip</name>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="28"/>
        <source>Прослушать остановку</source>
        <translation>Play the stop</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="29"/>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="56"/>
        <source>Общее объявление %1</source>
        <translation>Shared announcement %1</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="58"/>
        <source>с %1 до %2 с</source>
        <translation>from %1 to %2 s</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="60"/>
        <source>Длительность неизвестна</source>
        <translation>Length unknown</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="62"/>
        <source>Звучит одновременно с другим объявлением</source>
        <translation>Plays at the same time as another announcement</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="64"/>
        <source>Общее объявление не найдено</source>
        <translation>Shared announcement not found</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="66"/>
        <source>Общие объявления ждут друг друга по кругу</source>
        <translation>Shared announcements wait for each other in a circle</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="167"/>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="196"/>
        <source>вход</source>
        <translation>entry</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="199"/>
        <source>выход</source>
        <translation>exit</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="202"/>
        <source>двери</source>
        <translation>doors</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="225"/>
        <source>Стоянка, с</source>
        <translation>Dwell, s</translation>
    </message>
    <message>
        <location filename="../src/ui/TimelineStrip.cpp" line="232"/>
        <source>Двери, с</source>
        <translation>Doors, s</translation>
    </message>
</context>
<context>
    <name>kx::UndoActions</name>
    <message>
        <location filename="../src/ui/UndoActions.h" line="18"/>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location filename="../src/ui/UndoActions.h" line="19"/>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location filename="../src/ui/UndoActions.h" line="20"/>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location filename="../src/ui/UndoActions.cpp" line="20"/>
        <source>%1 %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>

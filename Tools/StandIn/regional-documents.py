#!/usr/bin/env python3
"""Writes the Latin American (NQV_LA, Spanish) and Brazilian (NQV_BR, Portuguese) catalogue
documents from the US ones under data/qx/NQV: the same catalogue, its texts in the region's
language, its links and service type under the region's service code. Run it again after
changing a US document:  python3 Tools/StandIn/regional-documents.py
"""
import json
import pathlib
import re

DATA = pathlib.Path(__file__).resolve().parent / "data" / "qx"

# Text values of these keys are shown to the viewer (values with a space under any other key too).
TEXT_KEYS = {"displayText", "name", "title", "label", "series", "season", "desc", "seriesName", "shortTitle",
             "trackName", "assetTitle", "displayName", "category", "award", "recipient"}
# Codes, dates and names that stay as they are.
KEPT_KEYS = {"endDate", "roleType", "@xsi.type", "language"}
KEPT = {"Ann Lee", "Bo Park", "Cy Dunn", "Di Roy", "Ed Fox", "J. Wells", "The Moorings", "Cable Co", "Sat Co",
        "Drama", "Extras", "Details 768x432"}
# The descriptions of the image kinds added by image-kinds.py.
KEPT |= {"Details 640x360", "Thumb 290x162", "Thumb 230x129", "Series 600x338", "Series 354x199", "Stage 600x338",
         "Stage 864x348", "Season 640x420", "Season 768x308"}

# The titles of the A to Z list are names, kept in every region.
KEPT |= {
    'Abyss Line',
    'Amber Coast',
    'The Anchor',
    'Ángel Falls',
    'Blue Meridian',
    'The Breakwater',
    'Cinder Bay',
    'Coral Run',
    'Driftwood',
    'Dune Sea',
    "Émile's Garden",
    'Echo Harbour',
    'Ember Isle',
    'Fathom',
    'The Ferryman',
    'Gale Force',
    'Glass Lagoon',
    'Harbourmaster',
    'Hollow Reef',
    'Iron Tide',
    'Isle of Gulls',
    'Jetty Nights',
    'Kelp Forest',
    'Kingfisher',
    'Lantern Point',
    'The Lighthouse',
    "Mariner's Rest",
    'Moonwake',
    'Neap Tide',
    'Northern Lights',
    'The Open Sea',
    'ocean floor',
    'Oyster Bay',
    'Pier Nine',
    'Quayside',
    'The Quiet Bay',
    'Riptide',
    'Rockpool',
    'Salt Marsh',
    'Seaglass',
    'Tidewater',
    'Trawler',
    'Undertow',
    'Upper Deck',
    'Vanishing Point',
    'Voyager',
    'Wavecrest',
    'Whale Road',
    'Xebec',
    'Yardarm',
    'Yellow Buoy',
    'Zephyr',
    'Zenith Reef',
    '0 Hour',
    '12 Bridges',
    '9 Lives at Sea',
    '1984 Harbour',
    '(Untitled) Tapes',
    '...And the Sea',
    "'Til the Tide Turns",
    'The 7 Seas',
    'Östra Hamnen',
}

# English: (Spanish, Portuguese).
PHRASES = {
    "A to Z": ("De la A a la Z", "De A a Z"),
    "All Movies": ("Todas las películas", "Todos os filmes"),
    "Genres": ("Géneros", "Gêneros"),
    "Highlights": ("Lo más destacado", "Em destaque"),
    "Kids": ("Niños", "Crianças"),
    "Cartoons": ("Dibujos animados", "Desenhos animados"),
    "New Arrivals": ("Novedades", "Novidades"),
    "Editors\u2019 Picks": ("Selección del Editor", "Escolhas do Editor"),
    "Harbour Lights": ("Luces del Puerto", "Luzes do Porto"),
    "North Road": ("Camino del Norte", "Estrada do Norte"),
    "North Road Files": ("Archivos del Camino del Norte", "Arquivos da Estrada do Norte"),
    "Deep Currents": ("Corrientes Profundas", "Correntes Profundas"),
    "Quiet Waters": ("Aguas Tranquilas", "Águas Tranquilas"),
    "The Crossing": ("La Travesía", "A Travessia"),
    "Loose Asset": ("Activo Suelto", "Ativo Solto"),
    "Pilot": ("Piloto", "Piloto"),
    "The Storm": ("La Tormenta", "A Tempestade"),
    "Storm Warning": ("Alerta de Tormenta", "Alerta de Tempestade"),
    "Low Tide": ("Marea Baja", "Maré Baixa"),
    "Arrival": ("Llegada", "Chegada"),
    "Fog Bank": ("Banco de Niebla", "Banco de Neblina"),
    "Weekend Binge": ("Maratón de Fin de Semana", "Maratona de Fim de Semana"),
    "Coastal Dramas": ("Dramas Costeros", "Dramas Costeiros"),
    "A coastal drama": ("Un drama costero", "Um drama costeiro"),
    "All Series": ("Todas las series", "Todas as séries"),
    "Behind the scenes": ("Detrás de cámaras", "Bastidores"),
    "Best Drama": ("Mejor Drama", "Melhor Drama"),
    "Brazil": ("Brasil", "Brasil"),
    "United States": ("Estados Unidos", "Estados Unidos"),
    "Browse": ("Explorar", "Explorar"),
    "Cable": ("Cable", "Cabo"),
    "Collections": ("Colecciones", "Coleções"),
    "Did you know?": ("¿Sabías que?", "Você sabia?"),
    "Documentaries": ("Documentales", "Documentários"),
    "Featured": ("Destacados", "Destaques"),
    "Filmed in one night.": ("Filmado en una noche.", "Filmado em uma noite."),
    "Follow Ann": ("Sigue a Ann", "Siga a Ann"),
    "Golden Buoy": ("Boya de Oro", "Boia de Ouro"),
    "Guest Star": ("Estrella invitada", "Estrela convidada"),
    "HLS for phones": ("HLS para teléfonos", "HLS para celulares"),
    "Music from the Series": ("Música de la serie", "Música da série"),
    "Trailer": ("Tráiler", "Trailer"),
    "Help": ("Ayuda", "Ajuda"),
    "Terms of Use": ("Términos de uso", "Termos de uso"),
    "About": ("Acerca de", "Sobre"),
    "Home": ("Inicio", "Início"),
    "Ipad devices": ("Dispositivos iPad", "Dispositivos iPad"),
    "Iphone devices": ("Dispositivos iPhone", "Dispositivos iPhone"),
    "Language": ("Idioma", "Idioma"),
    "Main theme": ("Tema principal", "Tema principal"),
    "Movies": ("Películas", "Filmes"),
    "My Watchlist": ("Mi lista", "Minha lista"),
    "Watchlist": ("Mi lista", "Minha lista"),
    "Not authorised": ("No autorizado", "Não autorizado"),
    "Opening titles": ("Créditos iniciales", "Créditos de abertura"),
    "Packages": ("Paquetes", "Pacotes"),
    "Parental Controls": ("Control parental", "Controle dos pais"),
    "Profile": ("Perfil", "Perfil"),
    "Series": ("Series", "Séries"),
    "Settings": ("Configuración", "Configurações"),
    "Sign In": ("Iniciar sesión", "Entrar"),
    "The season premiere": ("El estreno de la temporada", "A estreia da temporada"),
    "Timed out": ("Tiempo agotado", "Tempo esgotado"),
    "Trivia": ("Curiosidades", "Curiosidades"),
    "Tweet it": ("Tuitéalo", "Tuíte isso"),
    "Watch now": ("Mira ahora", "Assista agora"),
    "Account": ("Cuenta", "Conta"),
    "Sign Out": ("Cerrar sesión", "Sair"),
    "Change PIN": ("Cambiar PIN", "Alterar PIN"),
    "Playback": ("Reproducción", "Reprodução"),
    "Video Playback": ("Reproducción de video", "Reprodução de vídeo"),
    "Help & Info": ("Ayuda e información", "Ajuda e informações"),
    "Developer": ("Desarrollador", "Desenvolvedor"),
    "Environment": ("Entorno", "Ambiente"),
    "Version": ("Versión", "Versão"),
    "Your provider account is not authorised for NQV QX.":
        ("Tu cuenta del proveedor no está autorizada para NQV QX.", "Sua conta do provedor não está autorizada para o NQV QX."),
    "Your provider did not answer in time. Please try again.":
        ("Tu proveedor no respondió a tiempo. Inténtalo de nuevo.", "Seu provedor não respondeu a tempo. Tente novamente."),
}
# Patterns around a translated part: (English pattern, Spanish, Portuguese).
PATTERNS = [
    (r"^(.+), briefly\.$", "{}, en breve.", "{}, em resumo."),
    (r"^(.+): the whole story\.$", "{}: la historia completa.", "{}: a história completa."),
    (r"^(.+), collected\.$", "{}, reunidas.", "{}, reunidas."),
    (r"^(.+), the provider\.$", "{}, el proveedor.", "{}, o provedor."),
    (r"^Key art (.+)$", "Arte principal {}", "Arte principal {}"),
    (r"^Image (.+)$", "Imagen {}", "Imagem {}"),
    (r"^(.+) Season (\d+)$", "{} Temporada {}", "{} Temporada {}"),
    (r"^Season (\d+)$", "Temporada {}", "Temporada {}"),
    (r"^Browse (.+)$", "Explorar {}", "Explorar {}"),
    (r"^(.+) \((.+)\)$", "{} ({})", "{} ({})"),
    (r"^(.+): (.+)$", "{}: {}", "{}: {}"),
]
SHORT_TITLE_LENGTH = 10


def translate(text, language):
    if text in KEPT or re.fullmatch(r"[A-Z0-9]+|[\d ]+", text):
        return text
    if text in PHRASES:
        return PHRASES[text][language]
    for pattern, *forms in PATTERNS:
        match = re.match(pattern, text)
        if match:
            return forms[language].format(*(translate(part, language) for part in match.groups()))
    raise SystemExit(f"no translation for {text!r}")


def short_titles():
    titles = set()

    def collect(value, key=None):
        if isinstance(value, dict):
            for name, item in value.items():
                collect(item, name)
        elif isinstance(value, list):
            for item in value:
                collect(item, key)
        elif isinstance(value, str) and key in ("title", "name"):
            titles.add(value)

    for path in (DATA / "NQV").rglob("*.json"):
        collect(json.loads(path.read_text()))
    return {title[:SHORT_TITLE_LENGTH]: title for title in titles if len(title) > SHORT_TITLE_LENGTH}


def regional(value, key, language, code, shorts):
    if isinstance(value, dict):
        return {name: regional(item, name, language, code, shorts) for name, item in value.items()}
    if isinstance(value, list):
        return [regional(item, key, language, code, shorts) for item in value]
    if not isinstance(value, str):
        return value
    if key == "serviceType" and value == "NQV":
        return code
    if "/qx/NQV/" in value:
        return value.replace("/qx/NQV/", f"/qx/{code}/")
    if key in KEPT_KEYS or not (key in TEXT_KEYS or " " in value):
        return value
    if key == "shortTitle":
        return translate(shorts.get(value, value), language)[:SHORT_TITLE_LENGTH]
    return translate(value, language)


def main():
    shorts = short_titles()
    source = DATA / "NQV"
    for code, language in (("NQV_LA", 0), ("NQV_BR", 1)):
        for path in sorted(source.rglob("*.json")):
            document = regional(json.loads(path.read_text()), None, language, code, shorts)
            target = DATA / code / path.relative_to(source)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(json.dumps(document, ensure_ascii=False, indent=2) + "\n")


if __name__ == "__main__":
    main()

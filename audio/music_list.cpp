#include "audio/music_list.h"

const MusicPools& MusicList::pools() {
    // Pools "title", "battle", "assaut" and "tempete" would list their file
    // names here, as "03809_port_des_corsaires_3809_boucle.ogg".
    static const MusicPools POOLS;
    return POOLS;
}

// Every endpoint family of the stub platform; each module registers its routes on the router.
export const routeModules = [];

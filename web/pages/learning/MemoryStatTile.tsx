import { LearningStatTile, type StatTileProps } from './LearningStatTile';

export function MemoryStatTile(props: StatTileProps) {
  return <LearningStatTile family="mc" {...props} />;
}

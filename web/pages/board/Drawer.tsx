import type { ReactNode } from 'react';
import { Icons } from '../../kit/Icons';

interface DrawerProps {
  /** The overlay's class: "agent-drawer" or "drawer-backdrop". */
  overlayClass: string;
  cardClass?: string;
  label: string;
  onClose: () => void;
  children: ReactNode;
}

/** A card over the whole window; the backdrop and the close button close it, the card does not. */
export function Drawer({ overlayClass, cardClass = '', label, onClose, children }: DrawerProps) {
  return (
    <div className={overlayClass} data-testid="drawer-backdrop" onClick={onClose}>
      <div
        className={`drawer-card ${cardClass}`.trim()}
        role="dialog"
        aria-label={label}
        onClick={(event) => event.stopPropagation()}
      >
        <button type="button" className="drawer-close" aria-label="关闭" onClick={onClose}>
          <Icons.X size={16} />
        </button>
        {children}
      </div>
    </div>
  );
}

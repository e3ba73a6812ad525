// The icon set: line drawings on a 24 × 24 view box in the current text colour.
import { useId, type SVGProps } from 'react';

export interface IconProps extends SVGProps<SVGSVGElement> {
  size?: number;
}

/** The drawing attributes every icon starts from; the caller's attributes override them. */
export function getIconProps(size = 20): SVGProps<SVGSVGElement> {
  return {
    width: size,
    height: size,
    viewBox: '0 0 24 24',
    fill: 'none',
    stroke: 'currentColor',
    strokeWidth: 1.8,
    strokeLinecap: 'round',
    strokeLinejoin: 'round',
  };
}

function line(drawing: JSX.Element, defaults?: SVGProps<SVGSVGElement>) {
  return function Icon({ size, ...rest }: IconProps) {
    return (
      <svg {...getIconProps(size)} {...defaults} {...rest}>
        {drawing}
      </svg>
    );
  };
}

/** The product mark's line weights: hexagon outline and fill opacity, centre dot radius, ticks. */
export interface LogoWeights {
  outline: number;
  fill: number;
  dot: number;
  ticks: number;
}

const ICON_LOGO_WEIGHTS: LogoWeights = { outline: 1.6, fill: 0.22, dot: 2.6, ticks: 1.6 };

function Logo({ size = 28, weights = ICON_LOGO_WEIGHTS, ...rest }: IconProps & { weights?: LogoWeights }) {
  const gradient = `logo-grad-${useId().replace(/:/g, '')}`;
  const paint = `url(#${gradient})`;
  return (
    <svg {...getIconProps(size)} stroke="none" {...rest}>
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#4F8DFF" />
          <stop offset="0.55" stopColor="#7B5CFF" />
          <stop offset="1" stopColor="#22D3EE" />
        </linearGradient>
      </defs>
      <path d="M12 2.6 20 7v10l-8 4.4L4 17V7z" fill={paint} fillOpacity={weights.fill} />
      <path d="M12 2.6 20 7v10l-8 4.4L4 17V7z" stroke={paint} strokeWidth={weights.outline} />
      <circle cx="12" cy="12" r={weights.dot} fill={paint} />
      <path d="M12 5.5v3.4M12 15.1v3.4M5.5 12H9M15 12h3.5" stroke={paint} strokeWidth={weights.ticks} />
    </svg>
  );
}

export const Icons = {
  Logo,
  Chat: line(<path d="M21 11.5a8.4 8.4 0 0 1-12.3 7.4L3 21l2-5.3A8.4 8.4 0 1 1 21 11.5z" />),
  Doc: line(
    <>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5M9 13h6M9 17h6" />
    </>,
  ),
  Layers: line(<path d="m12 3 9 5-9 5-9-5zM3 12.5l9 5 9-5M3 17l9 5 9-5" />),
  List: line(<path d="M9 6h11M9 12h11M9 18h11M4.5 6h.01M4.5 12h.01M4.5 18h.01" />),
  Play: line(
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="m10 8.5 5.5 3.5-5.5 3.5z" fill="currentColor" />
    </>,
  ),
  Check: line(<path d="m4.5 12.5 5 5 10-11" />),
  Flow: line(
    <>
      <rect x="3" y="3" width="7" height="5" rx="1.5" />
      <rect x="14" y="3" width="7" height="5" rx="1.5" />
      <rect x="8.5" y="16" width="7" height="5" rx="1.5" />
      <path d="M6.5 8v3.5h11V8M12 11.5V16" />
    </>,
  ),
  Book: line(
    <>
      <path d="M4 19.5A2.5 2.5 0 0 1 6.5 17H20V3H6.5A2.5 2.5 0 0 0 4 5.5z" />
      <path d="M4 19.5A2.5 2.5 0 0 0 6.5 22H20v-5" />
    </>,
  ),
  Target: line(
    <>
      <circle cx="12" cy="12" r="10" />
      <circle cx="12" cy="12" r="6" />
      <circle cx="12" cy="12" r="2" />
    </>,
  ),
  Search: line(
    <>
      <circle cx="11" cy="11" r="7" />
      <path d="m20.5 20.5-4.5-4.5" />
    </>,
  ),
  Building: line(
    <>
      <rect x="4" y="3" width="16" height="18" rx="1.5" />
      <path d="M8.5 7.5h.01M12 7.5h.01M15.5 7.5h.01M8.5 11.5h.01M12 11.5h.01M15.5 11.5h.01M10 21v-4h4v4" />
    </>,
  ),
  Phone: line(
    <path d="M22 16.9v3a2 2 0 0 1-2.2 2 19.8 19.8 0 0 1-8.6-3.1 19.5 19.5 0 0 1-6-6A19.8 19.8 0 0 1 2.1 4.2 2 2 0 0 1 4.1 2h3a2 2 0 0 1 2 1.7c.1 1 .4 1.9.7 2.8a2 2 0 0 1-.5 2.1L8 9.9a16 16 0 0 0 6 6l1.3-1.3a2 2 0 0 1 2.1-.4c.9.3 1.8.6 2.8.7a2 2 0 0 1 1.8 2z" />,
  ),
  Lock: line(
    <>
      <rect x="4" y="11" width="16" height="10" rx="2" />
      <path d="M8 11V7a4 4 0 0 1 8 0v4" />
    </>,
  ),
  Arrow: line(<path d="M5 12h14M13 6l6 6-6 6" />),
  ChevronDown: line(<path d="m6 9 6 6 6-6" />),
  Send: line(<path d="M22 2 11 13M22 2l-7 20-4-9-9-4z" />),
  Mic: line(
    <>
      <rect x="9" y="2.5" width="6" height="12" rx="3" />
      <path d="M5 11a7 7 0 0 0 14 0M12 18v3.5M8.5 21.5h7" />
    </>,
  ),
  Stop: line(<rect x="6" y="6" width="12" height="12" rx="2" fill="currentColor" />, { stroke: 'none' }),
  X: line(<path d="M18 6 6 18M6 6l12 12" />),
  Logout: line(<path d="M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4M16 17l5-5-5-5M21 12H9" />),
  Bot: line(
    <>
      <rect x="4" y="8" width="16" height="12" rx="3" />
      <path d="M12 8V4.5M9 15.5h6" />
      <circle cx="12" cy="3.5" r="1" />
      <circle cx="9" cy="12.5" r=".6" fill="currentColor" />
      <circle cx="15" cy="12.5" r=".6" fill="currentColor" />
    </>,
  ),
  Refresh: line(<path d="M20 11a8 8 0 1 0-2.3 5.7M20 4v7h-7" />),
  Upload: line(<path d="M4 15v4a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-4M12 3v12M7 8l5-5 5 5" />),
  Clock: line(
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 7v5l3.5 2" />
    </>,
  ),
  Alert: line(
    <path d="M10.3 3.9 1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0zM12 9v4M12 17h.01" />,
  ),
  Info: line(
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 16v-4.5M12 8h.01" />
    </>,
  ),
  Spark: line(
    <path d="M12 2c.9 5.4 4.6 9.1 10 10-5.4.9-9.1 4.6-10 10-.9-5.4-4.6-9.1-10-10 5.4-.9 9.1-4.6 10-10z" />,
  ),
};

export type IconName = keyof typeof Icons;
